#include "watch.hpp"

#include <dirent.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common.hpp"
#include "held.hpp"
#include "icontheme.hpp"
#include "menutree.hpp"
#include "output.hpp"

namespace xdgmenu {

namespace {

// A burst of changes (a package putting in forty files) gives one rewrite,
// this long after its last change; a stream that never pauses still gives one
// at least every maxWait.
constexpr guint quietMilliseconds = 1000;
constexpr gint64 maxWaitMicroseconds = 10 * G_USEC_PER_SEC;

struct Watcher;

void releaseFile(GFile* file) { g_object_unref(file); }
using HeldFile = Held<GFile, releaseFile>;
using HeldLoop = Held<GMainLoop, g_main_loop_unref>;

// One monitor of ours: a folder or a file, or, for a path that does not
// exist yet, its nearest existing folder, where only the next step of the
// path counts.
struct Monitor {
    Watcher* watcher = nullptr;
    GFileMonitor* monitor = nullptr;
    std::string self;  // what is monitored
    std::string only;  // when not empty: the one entry of self that counts
    Monitor() = default;
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;
    ~Monitor() {
        if (!monitor) return;
        g_file_monitor_cancel(monitor);
        g_object_unref(monitor);
    }
};

// The watch's whole state, set up in watch() and handed to GLib's callbacks.
struct Watcher {
    const Watch& settings;
    const std::function<Rewrite()>& rewrite;
    GMainLoop* loop = nullptr;
    std::string temporaryPrefix;
    guint timer = 0;
    gint64 firstChange = 0;
    std::vector<std::unique_ptr<Monitor>> monitors;
    menutree::WatchedTree tree;
    Watcher(const Watch& s, const std::function<Rewrite()>& r) : settings(s), rewrite(r) {}
};

void writeError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

struct OwnedPath {
    char* path;
    explicit OwnedPath(GFile* file) : path(file ? g_file_get_path(file) : nullptr) {}
    OwnedPath(const OwnedPath&) = delete;
    OwnedPath& operator=(const OwnedPath&) = delete;
    ~OwnedPath() { g_free(path); }
};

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

void monitorEvent(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent, gpointer data) {
    const Monitor& m = *static_cast<Monitor*>(data);
    Watcher& w = *m.watcher;
    for (GFile* f : {file, other}) {
        if (!f) continue;
        const OwnedPath owned(f);
        if (!owned.path) continue;
        const std::string path = owned.path;
        // The file's own writes are no change of the menu.
        if (path == w.settings.output || path.starts_with(w.temporaryPrefix)) continue;
        if (!m.only.empty() && path != m.only && path != m.self) continue;
        changeSeen(w);
        return;
    }
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void addMonitor(Watcher& w, const std::string& path, bool folder, const std::string& only,
                std::vector<std::unique_ptr<Monitor>>& into) {
    auto m = std::make_unique<Monitor>();
    m->watcher = &w;
    m->self = path;
    m->only = only;
    const HeldFile file(g_file_new_for_path(path.c_str()));
    m->monitor = folder ? g_file_monitor_directory(file.object, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr)
                        : g_file_monitor_file(file.object, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    if (!m->monitor) return;
    g_signal_connect(m->monitor, "changed", G_CALLBACK(monitorEvent), m.get());
    into.push_back(std::move(m));
}

void addFolderTree(Watcher& w, const std::string& folder, int depth, std::vector<std::unique_ptr<Monitor>>& into) {
    addMonitor(w, folder, true, "", into);
    if (depth <= 0) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> subfolders;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (isFolder(folder + "/" + name)) subfolders.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& sub : subfolders) addFolderTree(w, sub, depth - 1, into);
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// A path that is there is watched itself; one that is not, from the nearest
// folder that is, for the next step of the path to appear.
void watchPath(Watcher& w, const WatchedPath& watched, std::vector<std::unique_ptr<Monitor>>& into) {
    std::string path = watched.path;
    if (path.empty() || path[0] != '/') return;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) addFolderTree(w, path, watched.depth, into);
        else addMonitor(w, path, false, "", into);
        return;
    }
    std::string missing = path;
    for (std::string folder = parentOf(missing);; missing = folder, folder = parentOf(folder)) {
        if (isFolder(folder)) {
            addMonitor(w, folder, true, missing, into);
            return;
        }
        if (folder == "/") return;
    }
}

void commandEnded(GPid pid, gint status, gpointer) {
    g_spawn_close_pid(pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    writeError(WIFEXITED(status) ? "wm-xdgmenu: the --on-change command ended with status " +
                                       std::to_string(WEXITSTATUS(status)) + "\n"
                                 : "wm-xdgmenu: the --on-change command ended by signal " +
                                       std::to_string(WTERMSIG(status)) + "\n");
}

// The command runs beside the watch, so that a slow one holds no rewrite up.
void runCommand(const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    GPid pid = 0;
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                       &error)) {
        writeError(std::string("wm-xdgmenu: cannot run the --on-change command: ") + error->message + "\n");
        g_error_free(error);
        return;
    }
    g_child_watch_add(pid, commandEnded, nullptr);
}

// The watches are set before the rewrite reads anything, so that a change
// while it runs gives one more rewrite rather than none; the library's watch
// comes after, on the file the rewrite found loadable.
void rearm(Watcher& w) {
    std::vector<std::unique_ptr<Monitor>> fresh;
    for (const WatchedPath& path : w.settings.paths) watchPath(w, path, fresh);
    // The old tree goes first: the rewrite's load, in a child of this
    // process, needs nothing of it.
    w.tree = nullptr;
    const Rewrite rewrite = w.rewrite();
    if (rewrite.ok && rewrite.changed && !w.settings.onChange.empty()) runCommand(w.settings.onChange);
for (const std::string& file : rewrite.read) watchPath(w, {file, 0}, fresh);
    if (!rewrite.menuPath.empty()) {
        w.tree = menutree::watchTree(rewrite.menuPath, [&w] { changeSeen(w); });
        // The library watches from its own load on: what changed between the
        // rewrite's load and this one is seen by comparing the two.
        if (w.tree && menutree::watchedTree(*w.tree) != rewrite.tree) changeSeen(w);
    }
    w.monitors = std::move(fresh);
}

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

void releaseMonitor(GFileMonitor* monitor) {
    g_file_monitor_cancel(monitor);
    g_object_unref(monitor);
}
using HeldMonitor = Held<GFileMonitor, releaseMonitor>;

gboolean endWatch(gpointer data) {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_CONTINUE;
}

std::string dataHome() {
    const std::string value = common::getenv("XDG_DATA_HOME");
    return value.empty() ? common::getenv("HOME") + "/.local/share" : value;
}

std::vector<std::string> listed(const std::string& variable, const std::string& fallback) {
    std::string value = common::getenv(variable);
    if (value.empty()) value = fallback;
    std::vector<std::string> items;
    for (const std::string& item : common::split(value, ':'))
        if (!item.empty()) items.push_back(item);
    return items;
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

std::vector<WatchedPath> watchedPaths(const std::vector<std::string>& menuFolders) {
    std::vector<WatchedPath> paths;
    for (const std::string& folder : menuFolders) paths.push_back({folder, 0});
    const std::vector<std::string> systemData = listed("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    for (const std::string& data : std::vector<std::string>{dataHome()}) {
        paths.push_back({data + "/applications", 0});
        paths.push_back({data + "/desktop-directories", 0});
    }
    for (const std::string& data : systemData) {
        paths.push_back({data + "/applications", 0});
        paths.push_back({data + "/desktop-directories", 0});
        paths.push_back({data + "/pixmaps", 0});
    }
    // The user's own icon themes (the first two folders) are watched down to
    // their icon folders; a system theme changes by packages, whose triggers
    // renew its cache file in the theme's folder.
    const std::vector<std::string> themeFolders = iconThemeFolders();
    for (std::size_t i = 0; i < themeFolders.size(); ++i) paths.push_back({themeFolders[i], i < 2 ? 3 : 1});
    paths.push_back({"/usr/local/lib/X11/mini-icons", 0});
    // The settings that choose the icon theme; the files they include come
    // with each rewrite (Rewrite::read).
paths.push_back({userGtk3Settings(), 0});
    paths.push_back({systemGtk3Settings(), 0});
    for (const std::string& file : userGtk2RcFiles()) paths.push_back({file, 0});
    paths.push_back({systemGtk2Rc(), 0});
    return paths;
}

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
    Watch absolute = settings;  // the monitors report absolute paths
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
    if (!displayMonitor.object || !displayGone(display)) {
        rearm(w);
        g_main_loop_run(w.loop);
    }
    for (guint source : signals) g_source_remove(source);
    if (w.timer) g_source_remove(w.timer);
    w.tree = nullptr;
    w.monitors.clear();
    if (claimed >= 0) ::close(claimed);
    return 0;
}

}  // namespace xdgmenu
