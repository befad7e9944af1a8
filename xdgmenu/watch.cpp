#include "watch.hpp"

#include <gio/gio.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "common.hpp"
#include "held.hpp"
#include "output.hpp"

namespace xdgmenu {

namespace {

// A burst of changes (a package putting in forty files) gives one rewrite,
// this long after its last change; a stream that never pauses still gives one
// at least every maxWait.
constexpr guint quietMilliseconds = 1000;
constexpr gint64 maxWaitMicroseconds = 10 * G_USEC_PER_SEC;
// Where no watch can be set, the reads are checked this often.
constexpr guint pollSeconds = 5;

using HeldLoop = Held<GMainLoop, g_main_loop_unref>;

// One watched folder, and which of the changes in it count: any entry made,
// removed or renamed when the rewrite read the folder's list, else only those
// of the names the rewrite read there (a file, or the next step of a path
// that does not exist yet).
struct Folder {
    std::string path;
    bool listed = false;
    std::set<std::string> names;
};

// The socket of the local X display that DISPLAY names (":0", ":0.0",
// "unix:0"): the X server makes it as it starts and removes it as it ends.
// Empty for no display, or one reached over the network.
std::string displaySocket(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return {};
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return {};
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
    return "/tmp/.X11-unix/X" + number;
}

// The X display the watch was started on, which it ends with: a watcher
// started from a session's start-up file goes with the session's X server,
// and the next login starts a fresh one.
struct Display {
    GMainLoop* loop = nullptr;
    std::string socket;
    struct stat found {};
};

bool displayGone(const Display& d) {
    struct stat now;
    return ::stat(d.socket.c_str(), &now) != 0 || now.st_dev != d.found.st_dev || now.st_ino != d.found.st_ino;
}

// Any change in the sockets' folder: the display's socket gone, or made anew
// by another X server (one that ended without removing it), ends the watch.
void displayEvent(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer data) {
    const Display& d = *static_cast<Display*>(data);
    if (displayGone(d)) g_main_loop_quit(d.loop);
}

void releaseFile(GFile* file) { g_object_unref(file); }
using HeldFile = Held<GFile, releaseFile>;

void releaseMonitor(GFileMonitor* monitor) {
    g_file_monitor_cancel(monitor);
    g_object_unref(monitor);
}
using HeldMonitor = Held<GFileMonitor, releaseMonitor>;

// The watch's whole state, set up in watch() and handed to GLib's callbacks.
struct Watcher {
    const Watch& settings;
    const std::function<Rewrite()>& rewrite;
    GMainLoop* loop = nullptr;
    std::string temporaryPrefix;
    guint timer = 0;
    gint64 firstChange = 0;
    std::vector<inputs::Input> read;  // what the last rewrite read
    int inotify = -1;
    guint inotifySource = 0;
    std::unordered_map<int, Folder> folders;  // by watch descriptor
    guint pollSource = 0;  // the check by time, where the watches gave out; told once
    const Display* display = nullptr;  // the X display it ends with; none when not started on one
    GPid command = 0;      // the --on-change command running; 0: none
    bool commandDue = false;
    Watcher(const Watch& s, const std::function<Rewrite()>& r) : settings(s), rewrite(r) {}
};

void writeError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void rearm(Watcher& w);

gboolean quietEnded(gpointer data) {
    Watcher& w = *static_cast<Watcher*>(data);
    w.timer = 0;
    rearm(w);
    return G_SOURCE_REMOVE;
}

// Another change: the rewrite waits for a second without one.
void changeSeen(Watcher& w) {
    const gint64 now = g_get_monotonic_time();
    if (w.timer) {
        if (now - w.firstChange > maxWaitMicroseconds) return;
        g_source_remove(w.timer);
    } else {
        w.firstChange = now;
    }
    w.timer = g_timeout_add(quietMilliseconds, quietEnded, &w);
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What watching the reads takes: for a folder read, the folder; for a file,
// its folder, for its name; for a path not there, the nearest folder that is,
// for the next step of the path to appear.
std::map<std::string, Folder> foldersFor(const std::vector<inputs::Input>& read) {
    std::map<std::string, Folder> folders;
    const auto folder = [&](const std::string& path) -> Folder& {
        Folder& f = folders[path];
        f.path = path;
        return f;
    };
    for (const inputs::Input& input : read) {
        std::string path = input.path;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (path.empty() || path[0] != '/' || path == "/") continue;
        // Each path the read went through: a link turned elsewhere changes what was read.
        std::vector<std::string> steps = linkChain(path);
        if (steps.empty()) steps = {path};  // a loop of links: its first step
        for (const std::string& step : steps) {
            if (isFolder(step)) {
                folder(step).listed = true;
                continue;
            }
            std::string missing = step;
            std::string parent = parentOf(step);
            while (parent != "/" && !isFolder(parent)) {
                missing = parent;
                parent = parentOf(parent);
            }
            folder(parent).names.insert(nameOf(missing));
        }
    }
    return folders;
}

void stopWatching(Watcher& w) {
    if (w.inotifySource) g_source_remove(w.inotifySource);
    w.inotifySource = 0;
    if (w.inotify >= 0) ::close(w.inotify);
    w.inotify = -1;
    w.folders.clear();
}

// Whether the event changes something the last rewrite read.
bool counts(const Watcher& w, const inotify_event& event) {
    if (event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) return true;
    const auto found = w.folders.find(event.wd);
    if (found == w.folders.end()) return false;
    const Folder& folder = found->second;
    if (event.len == 0 || event.name[0] == '\0') return folder.listed;
    const std::string name = event.name;
    const std::string path = folder.path + "/" + name;
    // The file's own writes are no change of the menu.
    if (path == w.settings.output || path.starts_with(w.temporaryPrefix)) return false;
    if (folder.names.count(name)) return true;
    return folder.listed && (event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO));
}

gboolean inotifyReady(gint fd, GIOCondition, gpointer data) {
    Watcher& w = *static_cast<Watcher*>(data);
    alignas(inotify_event) char buffer[65536];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(n);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            changed = changed || counts(w, *event);
            at += sizeof(inotify_event) + event->len;
        }
    }
    if (changed) changeSeen(w);
    return G_SOURCE_CONTINUE;
}

constexpr std::uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE |
                                    IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Watches every folder the reads need; the reason when the system gives no
// more watches (or no inotify at all), empty when all were set.
std::string watchReads(Watcher& w) {
    stopWatching(w);
    w.inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (w.inotify < 0) return std::string("no inotify instance: ") + std::strerror(errno);
    for (auto& [path, folder] : foldersFor(w.read)) {
        const int wd = ::inotify_add_watch(w.inotify, path.c_str(), watchMask);
        if (wd < 0 && (errno == ENOENT || errno == ENOTDIR)) continue;  // gone since: its state tells
        if (wd < 0) {
            const std::string reason = "cannot watch " + path + ": " + std::strerror(errno);
            stopWatching(w);
            return reason;
        }
        Folder& kept = w.folders[wd];  // two paths of one folder share its descriptor
        kept.path = kept.path.empty() ? path : kept.path;
        kept.listed = kept.listed || folder.listed;
        kept.names.insert(folder.names.begin(), folder.names.end());
    }
    w.inotifySource = g_unix_fd_add(w.inotify, G_IO_IN, inotifyReady, &w);
    return {};
}

gboolean pollReads(gpointer data) {
    Watcher& w = *static_cast<Watcher*>(data);
    // Without watches the display's socket is not watched either.
    if (w.display && displayGone(*w.display)) g_main_loop_quit(w.loop);
    if (!w.timer && !inputs::unchanged(w.read)) changeSeen(w);
    return G_SOURCE_CONTINUE;
}

void runCommand(Watcher& w);

void commandEnded(GPid pid, gint status, gpointer data) {
    Watcher& w = *static_cast<Watcher*>(data);
    g_spawn_close_pid(pid);
    w.command = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        writeError(WIFEXITED(status) ? "wm-xdgmenu: the --on-change command ended with status " +
                                           std::to_string(WEXITSTATUS(status)) + "\n"
                                     : "wm-xdgmenu: the --on-change command ended by signal " +
                                           std::to_string(WTERMSIG(status)) + "\n");
    if (w.commandDue) runCommand(w);
}

// The command runs beside the watch, so that a slow one holds no rewrite up;
// but one at a time: a change while it runs has it run once more after it
// ends, so that a command that hangs leaves no pile of others behind it.
void runCommand(Watcher& w) {
    if (w.command) {
        w.commandDue = true;
        return;
    }
    w.commandDue = false;
    const char* argv[] = {"/bin/sh", "-c", w.settings.onChange.c_str(), nullptr};
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                       &w.command, &error)) {
        writeError(std::string("wm-xdgmenu: cannot run the --on-change command: ") + error->message + "\n");
        g_error_free(error);
        w.command = 0;
        return;
    }
    g_child_watch_add(w.command, commandEnded, &w);
}

// Rewrites the file, then watches what the rewrite read. A change after a
// read and before its watch was set shows in the state read, checked last.
void rearm(Watcher& w) {
    const Rewrite rewrite = w.rewrite();
    if (rewrite.ok && rewrite.changed && !w.settings.onChange.empty()) runCommand(w);
    w.read = rewrite.read;
    const std::string failure = watchReads(w);
    if (!failure.empty() && !w.pollSource) {
        writeError("wm-xdgmenu: " + failure + "; the menu's files are checked every " +
                   std::to_string(pollSeconds) + " seconds instead\n");
        w.pollSource = g_timeout_add_seconds(pollSeconds, pollReads, &w);
    } else if (failure.empty() && w.pollSource) {
        g_source_remove(w.pollSource);
        w.pollSource = 0;
    }
    if (!inputs::unchanged(w.read)) changeSeen(w);
}

gboolean endWatch(gpointer data) {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_CONTINUE;
}

// One watcher per file and user: a window manager that runs its start-up
// file again on a restart, or a second login, starts no second one. The claim
// is an abstract socket name, which goes with the process and leaves no file.
// Gives the socket, or -1 when another process holds the claim.
int claim(const std::string& output) {
    std::string path = output;
    const std::size_t slash = output.rfind('/');
    if (char* resolved = ::realpath(slash == std::string::npos ? "." : parentOf(output).c_str(), nullptr)) {
        path = std::string(resolved) + "/" + output.substr(slash == std::string::npos ? 0 : slash + 1);
        std::free(resolved);
    } else if (!output.starts_with('/')) {
        // A folder -o makes later: the name is still the absolute path, so that
        // the same relative name from two working folders claims two files.
        if (char* cwd = ::getcwd(nullptr, 0)) {
            path = std::string(cwd) + "/" + output;
            std::free(cwd);
        }
    }
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the name must fit the socket's
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -2;  // no claim to be had: watch all the same
    const std::string name = "wm-xdgmenu-watch/" + std::to_string(::getuid()) + "/" + std::to_string(hash);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    const int error = errno;
    ::close(fd);
    return error == EADDRINUSE ? -1 : -2;
}

}  // namespace

int watch(const Watch& settings, const std::function<Rewrite()>& rewrite) {
    const int claimed = claim(settings.output);
    // A start-up file that runs again (awesome runs rc.lua on each restart)
    // leaves it to the first watcher without a word in the session's log;
    // someone at a terminal is told why this one ends at once.
    if (claimed == -1) {
        if (::isatty(STDERR_FILENO))
            writeError("wm-xdgmenu: " + settings.output + " is kept up to date by another wm-xdgmenu --watch already\n");
        return 0;
    }
    Watch absolute = settings;  // the events name absolute paths
    if (!absolute.output.starts_with('/')) {
        if (char* cwd = ::getcwd(nullptr, 0)) {
            absolute.output = std::string(cwd) + "/" + absolute.output;
            std::free(cwd);
        }
    }
    Watcher w(absolute, rewrite);
    w.temporaryPrefix = temporaryPrefix(absolute.output);
    const HeldLoop loop(g_main_loop_new(nullptr, FALSE));
    w.loop = loop.object;
    // A file being replaced is whole at every moment: ending is only leaving the loop.
    const guint signals[] = {g_unix_signal_add(SIGTERM, endWatch, w.loop), g_unix_signal_add(SIGINT, endWatch, w.loop),
                             g_unix_signal_add(SIGHUP, endWatch, w.loop)};
    Display display;
    display.loop = w.loop;
    display.socket = displaySocket(common::getenv("DISPLAY"));
    HeldMonitor displayMonitor(nullptr);
    if (!display.socket.empty() && ::stat(display.socket.c_str(), &display.found) == 0) {
        const HeldFile folder(g_file_new_for_path(parentOf(display.socket).c_str()));
        displayMonitor.object = g_file_monitor_directory(folder.object, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
        if (displayMonitor.object)
            g_signal_connect(displayMonitor.object, "changed", G_CALLBACK(displayEvent), &display);
    }
    if (!display.socket.empty() && display.found.st_ino != 0) w.display = &display;
    if (!displayMonitor.object || !displayGone(display)) {
        rearm(w);
        g_main_loop_run(w.loop);
    }
    for (guint source : signals) g_source_remove(source);
    if (w.timer) g_source_remove(w.timer);
    if (w.pollSource) g_source_remove(w.pollSource);
    stopWatching(w);
    if (claimed >= 0) ::close(claimed);
    return 0;
}

}  // namespace xdgmenu
