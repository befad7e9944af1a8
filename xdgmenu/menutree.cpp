#define GMENU_I_KNOW_THIS_IS_UNSTABLE
#include <gio/gdesktopappinfo.h>
#include <gmenu-tree.h>
#include <fcntl.h>
#include <poll.h>
#include <linux/close_range.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "common.hpp"
#include "held.hpp"
#include "menutree.hpp"

namespace menutree {

namespace {

using xdgmenu::Held;
using xdgmenu::HeldError;
using xdgmenu::HeldKeyFile;

using HeldTree = Held<GMenuTree, g_object_unref>;
using HeldDirectory = Held<GMenuTreeDirectory, gmenu_tree_item_unref>;
using HeldEntry = Held<GMenuTreeEntry, gmenu_tree_item_unref>;
void releaseIter(gpointer iter) { gmenu_tree_iter_unref(static_cast<GMenuTreeIter*>(iter)); }
using HeldIter = Held<GMenuTreeIter, releaseIter>;

// An owned library string, freed once.
struct OwnedString {
    char* text;
    explicit OwnedString(char* t) : text(t) {}
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    ~OwnedString() { g_free(text); }
    std::string value() const { return text ? text : ""; }
};

std::string orEmpty(const char* text) { return text ? text : ""; }

// A number in four bytes, low byte first; a text as its length, then its bytes.
void putNumber(std::string& out, std::uint32_t n) {
    if constexpr (std::endian::native == std::endian::big) n = __builtin_bswap32(n);
    char bytes[4];
    std::memcpy(bytes, &n, 4);
    out.append(bytes, 4);
}

void putText(std::string& out, const std::string& text) {
    putNumber(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

void writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The icons the copy of the tree names (its entries' and its submenus'),
// handed to the tool ahead of the report a block at a time while the copy
// goes on, so that it can look them up while it waits: a block is
// namesBlock, its length in four bytes, then its names as texts.
constexpr char namesBlock = 'I';
struct IconNames {
    int channel = -1;  // -1: none are sent
    std::string block;

    void add(const std::string& icon) {
        if (channel < 0) return;
        putText(block, icon);
        if (block.size() >= 1024) send();  // small blocks: the tool starts on the first ones soon
    }
    void send() {
        if (channel < 0 || block.empty()) return;
        std::string head(1, namesBlock);
        putNumber(head, static_cast<std::uint32_t>(block.size()));
        writeAll(channel, head + block);
        block.clear();
    }
};

// The library hands directory icons out with ".png", ".xpm" and ".svg" cut off;
// the directory file has the value as written.
std::string rawDirectoryIcon(GMenuTreeDirectory* directory) {
    const char* path = gmenu_tree_directory_get_desktop_file_path(directory);
    if (!path) return std::string();
    HeldKeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.object, path, G_KEY_FILE_NONE, nullptr)) return std::string();
    return OwnedString(g_key_file_get_locale_string(file.object, G_KEY_FILE_DESKTOP_GROUP,
                                                    G_KEY_FILE_DESKTOP_KEY_ICON, nullptr, nullptr))
        .value();
}

// GLib names a program's actions and gives their names; their commands and
// icons are in the desktop file's "Desktop Action ID" groups.
std::vector<Action> readActions(GDesktopAppInfo* info, const std::string& file) {
    std::vector<Action> actions;
    const gchar* const* ids = g_desktop_app_info_list_actions(info);
    if (!ids || !ids[0] || file.empty()) return actions;
    HeldKeyFile keys(g_key_file_new());
    if (!g_key_file_load_from_file(keys.object, file.c_str(), G_KEY_FILE_NONE, nullptr)) return actions;
    for (; *ids; ++ids) {
        const std::string group = std::string("Desktop Action ") + *ids;
        Action action;
        action.command =
            OwnedString(g_key_file_get_string(keys.object, group.c_str(), G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)).value();
        if (action.command.empty()) continue;  // nothing a menu can run
        action.name = OwnedString(g_desktop_app_info_get_action_name(info, *ids)).value();
        action.icon = OwnedString(g_key_file_get_locale_string(keys.object, group.c_str(), G_KEY_FILE_DESKTOP_KEY_ICON,
                                                               nullptr, nullptr))
                          .value();
        actions.push_back(std::move(action));
    }
    return actions;
}

// The Icon value as g_desktop_app_info_get_locale_string gives it for the
// user's languages (g_get_language_names). That call formats an error
// message for each language the file has no value in, which a thousand
// entries pay for over and over; a file with none of the languages' keys
// gets the key's own value from it, and that is asked for alone.
std::string localeIcon(GDesktopAppInfo* info, const gchar* const* languages) {
    std::string translated;
    for (const gchar* const* language = languages; *language; ++language) {
        translated.assign(G_KEY_FILE_DESKTOP_KEY_ICON).append("[").append(*language).append("]");
        if (g_desktop_app_info_has_key(info, translated.c_str()))
            return OwnedString(g_desktop_app_info_get_locale_string(info, G_KEY_FILE_DESKTOP_KEY_ICON)).value();
    }
    if (!g_desktop_app_info_has_key(info, G_KEY_FILE_DESKTOP_KEY_ICON)) return {};
    return OwnedString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_ICON)).value();
}

Entry readEntry(GMenuTreeEntry* entry, const gchar* const* languages) {
    Entry result;
    GDesktopAppInfo* info = gmenu_tree_entry_get_app_info(entry);  // owned by the entry
    if (!info) return result;
    result.name = orEmpty(g_app_info_get_name(G_APP_INFO(info)));
    result.command = orEmpty(g_app_info_get_commandline(G_APP_INFO(info)));
    result.icon = localeIcon(info, languages);
    // Keys most entries lack are asked for only where they are there: the
    // library makes an error message for every key it does not find.
    result.terminal = g_desktop_app_info_has_key(info, G_KEY_FILE_DESKTOP_KEY_TERMINAL) &&
                      g_desktop_app_info_get_boolean(info, G_KEY_FILE_DESKTOP_KEY_TERMINAL);
    result.id = orEmpty(gmenu_tree_entry_get_desktop_file_id(entry));
    result.file = orEmpty(gmenu_tree_entry_get_desktop_file_path(entry));
    if (g_desktop_app_info_has_key(info, G_KEY_FILE_DESKTOP_KEY_PATH))
        result.folder = OwnedString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_PATH)).value();
    result.actions = readActions(info, result.file);
    return result;
}

// False when the tree is nested deeper than maxDepth.
bool readDirectory(GMenuTreeDirectory* directory, int depth, const gchar* const* languages, Directory& result,
                   IconNames& names) {
    if (depth > maxDepth) return false;
    result.menuId = orEmpty(gmenu_tree_directory_get_menu_id(directory));
    result.name = orEmpty(gmenu_tree_directory_get_name(directory));
    result.icon = rawDirectoryIcon(directory);
    HeldIter iter(gmenu_tree_directory_iter(directory));
    for (GMenuTreeItemType type; (type = gmenu_tree_iter_next(iter.object)) != GMENU_TREE_ITEM_INVALID;) {
        Item item;
        item.type = type;
        if (type == GMENU_TREE_ITEM_DIRECTORY) {
            HeldDirectory child(gmenu_tree_iter_get_directory(iter.object));
            item.directory = std::make_unique<Directory>();
            if (!readDirectory(child.object, depth + 1, languages, *item.directory, names)) return false;
            if (!item.directory->items.empty()) names.add(item.directory->icon);  // an empty one is not written
        } else if (type == GMENU_TREE_ITEM_ENTRY) {
            HeldEntry child(gmenu_tree_iter_get_entry(iter.object));
            item.entry = readEntry(child.object, languages);
            names.add(item.entry.icon);
        }
        result.items.push_back(std::move(item));
    }
    return true;
}

// The library sorts names with the C library's collation: while it loads, that
// is the user's (LC_ALL, LC_COLLATE, LANG). GLib compares names as wide
// characters, which takes the collation alone, so the rest of the locale (the
// character type, messages, numbers) and the tool's own text handling outside
// the load stay in the C locale, where the order is byte order. The locale's
// files, where one is asked for, are inputs: a locale installed or built
// again may give another order.
struct UserCollation {
    std::string collate = std::setlocale(LC_COLLATE, nullptr);
    explicit UserCollation(inputs::Inputs* read) {
        std::string asked;
        for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"})
            if (asked.empty()) asked = common::getenv(variable);
        if (asked.empty() || asked == "C" || asked == "POSIX") return;
        if (read) {
            inputs::add(*read, "/usr/lib/locale/locale-archive");
            std::vector<std::string> folders = common::split(common::getenv("LOCPATH"), ':');
            folders.push_back("/usr/lib/locale");
            for (const std::string& folder : folders)
                if (!folder.empty()) inputs::addTree(*read, folder, 1);
        }
        std::setlocale(LC_COLLATE, "");
    }
    UserCollation(const UserCollation&) = delete;
    UserCollation& operator=(const UserCollation&) = delete;
    ~UserCollation() { std::setlocale(LC_COLLATE, collate.c_str()); }
};

// What the child reports, in the first byte of its message.
enum Report : char { treeReport = 'T', noRootReport = 'N', refusedReport = 'R', tooDeepReport = 'D' };

// Loads the menu and writes the report to the channel: its kind, what the
// library read to get there (an empty list where it is not recorded), then
// its text or tree, after the icons the tree names where they are asked for.
// The channel is closed once the report is written, while the tree is still
// held: the tool goes on while this process releases the tree and ends.
void loadInChild(const std::string& menuPath, int channel, bool sendNames, bool recorded) {
    inputs::Inputs read;
    inputs::recordLibraryReads(recorded ? &read : nullptr);  // not into the tool's list, copied at the fork
    char report = treeReport;
    std::string payload;
    Directory copy;  // released once the report is written, as the tree is
    const UserCollation collation(recorded ? &read : nullptr);
    HeldTree tree(gmenu_tree_new_for_path(menuPath.c_str(), GMENU_TREE_FLAGS_NONE));
    GError* error = nullptr;
    if (!tree.object || !gmenu_tree_load_sync(tree.object, &error)) {
        HeldError held(error);
        report = refusedReport;
        payload = error ? error->message : "the menu library cannot load it";
    } else if (HeldDirectory root(gmenu_tree_get_root_directory(tree.object)); !root.object) {
        report = noRootReport;
    } else {
        IconNames names{.channel = sendNames ? channel : -1, .block = {}};
        const bool whole = readDirectory(root.object, 0, g_get_language_names(), copy, names);
        names.send();
        if (whole)
            payload = encode(copy);
        else
            report = tooDeepReport;
    }
    if (recorded) {
        inputs::recordLibraryReads(nullptr);
        inputs::addLoadedObjects(read);  // GIO loads modules of its own while it works
    }
    std::string head(1, report);
    head.reserve(read.list.size() * 160);  // a path and its state, room made once
    inputs::encode(read.list, head);
    head += static_cast<char>(read.unsteady);
    writeAll(channel, head);
    writeAll(channel, payload);
    ::close(channel);
}

constexpr auto timeLimit = std::chrono::seconds(30);
// Real menus load in a few tens of megabytes; a menu that merges an endless
// device makes the library read until the machine has no memory left.
constexpr std::size_t memoryLimitMiB = 1024;
// How often the child's memory is looked at while it loads: at the rate a
// process can fill memory, it overshoots the limit by a few megabytes at most.
constexpr auto memoryCheckInterval = std::chrono::milliseconds(10);

// The child's memory in RAM and swap, in KiB; 0 when it cannot be read.
// Resident rather than mapped memory: AddressSanitizer maps terabytes it never touches.
std::size_t memoryInUseKiB(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::size_t total = 0;
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:") || line.starts_with("VmSwap:"))
            total += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
    return total;
}

enum class Reading { ended, timedOut, outOfMemory };

// Reads the pipe to its end, unless the time limit comes first or the child
// grows past the memory limit; `arrived` is told after each piece read.
Reading readAll(pid_t child, int fd, std::string& bytes, const std::function<void()>& arrived) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    auto nextCheck = std::chrono::steady_clock::now();
    char buffer[65536];
    for (;;) {
        // Once for each interval, not for every piece read: the child's
        // status is many lines for the kernel to write and for us to read.
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextCheck) {
            if (memoryInUseKiB(child) > memoryLimitMiB * 1024) return Reading::outOfMemory;
            nextCheck = now + memoryCheckInterval;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left.count() <= 0) return Reading::timedOut;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(std::min(left, memoryCheckInterval).count()));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        if (ready < 0) return Reading::ended;  // a broken pipe: what was read is all there is
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Reading::ended;
        bytes.append(buffer, static_cast<std::size_t>(n));
        arrived();
    }
}

// --- the tree as bytes: a text is its length in four bytes, then its bytes ---

void putDirectory(std::string& out, const Directory& d) {
    putText(out, d.menuId);
    putText(out, d.name);
    putText(out, d.icon);
    putNumber(out, static_cast<std::uint32_t>(d.items.size()));
    for (const Item& item : d.items) {
        out += static_cast<char>(item.type);
        if (item.type == directoryItem) {
            putDirectory(out, *item.directory);
        } else if (item.type == entryItem) {
            putText(out, item.entry.name);
            putText(out, item.entry.command);
            putText(out, item.entry.icon);
            out += static_cast<char>(item.entry.terminal);
            putText(out, item.entry.id);
            putText(out, item.entry.file);
            putText(out, item.entry.folder);
            putNumber(out, static_cast<std::uint32_t>(item.entry.actions.size()));
            for (const Action& action : item.entry.actions) {
                putText(out, action.name);
                putText(out, action.icon);
                putText(out, action.command);
            }
        }
    }
}

struct Reader {
    std::string_view bytes;
    bool ok = true;

    bool take(std::size_t n) {
        if (!ok || bytes.size() < n) return ok = false;
        return true;
    }
    std::uint32_t number() {
        if (!take(4)) return 0;
        std::uint32_t n = 0;
        std::memcpy(&n, bytes.data(), 4);
        if constexpr (std::endian::native == std::endian::big) n = __builtin_bswap32(n);
        bytes.remove_prefix(4);
        return n;
    }
    char byte() {
        if (!take(1)) return 0;
        char c = bytes[0];
        bytes.remove_prefix(1);
        return c;
    }
    std::string text() {
        std::uint32_t n = number();
        if (!take(n)) return std::string();
        std::string t(bytes.substr(0, n));
        bytes.remove_prefix(n);
        return t;
    }
};

bool getDirectory(Reader& in, int depth, Directory& d) {
    if (depth > maxDepth) return false;
    d.menuId = in.text();
    d.name = in.text();
    d.icon = in.text();
    const std::uint32_t count = in.number();
    // Room made once for the items the bytes can hold (each takes one at least).
    d.items.reserve(std::min<std::size_t>({count, in.bytes.size(), 4096}));
    for (std::uint32_t i = 0; i < count && in.ok; ++i) {
        Item item;
        item.type = in.byte();
        if (item.type == directoryItem) {
            item.directory = std::make_unique<Directory>();
            if (!getDirectory(in, depth + 1, *item.directory)) return false;
        } else if (item.type == entryItem) {
            item.entry.name = in.text();
            item.entry.command = in.text();
            item.entry.icon = in.text();
            item.entry.terminal = in.byte() != 0;
            item.entry.id = in.text();
            item.entry.file = in.text();
            item.entry.folder = in.text();
            const std::uint32_t actions = in.number();
            for (std::uint32_t a = 0; a < actions && in.ok; ++a) {
                Action action;
                action.name = in.text();
                action.icon = in.text();
                action.command = in.text();
                item.entry.actions.push_back(std::move(action));
            }
        }
        d.items.push_back(std::move(item));
    }
    return in.ok;
}

}  // namespace

std::string encode(const Directory& root) {
    std::string out;
    putDirectory(out, root);
    return out;
}

std::optional<Directory> decode(std::string_view bytes) {
    Reader in{bytes};
    Directory root;
    if (!getDirectory(in, 0, root) || !in.bytes.empty()) return std::nullopt;
    return root;
}

namespace {

// What the library wrote, from the start of the file the child wrote it to.
std::string messagesIn(int fd) {
    std::string text;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

Loaded loadWithMessages(const std::string& menuPath, int messages, ChildExit exit,
                        const std::function<void()>& meanwhile, const IconsNamed& iconsNamed);

// The blocks of icon names whole from `at` on, each given to iconsNamed; where
// the bytes after them begin.
std::size_t takeIconNames(std::string_view bytes, std::size_t at, const IconsNamed& iconsNamed) {
    while (bytes.size() - at > 4 && bytes[at] == namesBlock) {
        Reader in{bytes.substr(at + 1)};
        const std::uint32_t length = in.number();
        if (!in.take(length)) break;
        in.bytes = in.bytes.substr(0, length);
        std::vector<std::string> names;
        while (in.ok && !in.bytes.empty()) names.push_back(in.text());
        if (in.ok && iconsNamed) iconsNamed(names);
        at += 5 + length;
    }
    return at;
}

// In a child forked from a process with threads (the watcher, where GLib's
// own threads run) only the forking thread goes on, and a lock another thread
// held at the fork stays held for good: such a child starts the program
// afresh to load the menu, and gets none of the parent's descriptors but the
// pipe it reports through. The watcher's child always does, threads or not:
// its claim and its watches must end with the watcher.
bool threaded() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) return std::atoi(line.c_str() + 8) != 1;
    return true;
}

constexpr int loaderChannel = 3;

[[noreturn]] void startFresh(int channel, const std::string& menuPath) {
    if (channel != loaderChannel && ::dup2(channel, loaderChannel) < 0) ::_exit(1);
    if (channel != loaderChannel) ::close(channel);
    ::close_range(loaderChannel + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    const char* argv[] = {"wm-xdgmenu-full", loaderFlag, menuPath.c_str(), nullptr};
    ::execv("/proc/self/exe", const_cast<char**>(argv));
    ::_exit(1);
}

Loaded failedLoad(std::string failure) {
    Loaded loaded;
    loaded.failure = std::move(failure);
    return loaded;
}

}  // namespace

int runLoader(int argc, const char* const* argv) {
    if (argc != 3 || std::string_view(argv[1]) != loaderFlag) return -1;
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(crash, SIG_DFL);
    loadInChild(argv[2], loaderChannel, false, true);  // only the watcher, which keeps them, starts one
    return 0;
}

// The child writes its messages to a file of memory, so that the tool passes
// them on (and can keep them with its output) rather than have them go past it.
Loaded load(const std::string& menuPath, ChildExit exit, const std::function<void()>& meanwhile,
            const IconsNamed& iconsNamed) {
    const int messages = ::memfd_create("wm-xdgmenu-messages", MFD_CLOEXEC);
    Loaded loaded = loadWithMessages(menuPath, messages, exit, meanwhile, iconsNamed);
    if (messages >= 0) {
        loaded.messages = messagesIn(messages);
        loaded.messagesTaken = true;
        ::close(messages);
    }
    return loaded;
}

namespace {

// What the child's report gives, the child having ended as it should. The
// message is taken over (its list of what was read kept as it is) only when
// it gives a menu.
Loaded reported(std::string& message, const std::string& menuPath) {
    const std::string incomplete = "the menu library failed on " + menuPath + " (an incomplete menu)";
    std::string_view rest = std::string_view(message).substr(1);
    const std::optional<std::string_view> read = inputs::listBytes(rest);
    if (!read || rest.empty()) return failedLoad(incomplete);
    Loaded loaded;
    loaded.readChanged = rest[0] != 0;
    rest.remove_prefix(1);
    const auto keepRead = [&] {
        message.resize(1 + read->size());  // the kind, then the list
        message.erase(0, 1);
        loaded.read = std::move(message);
        return std::move(loaded);
    };
    switch (message[0]) {
        case noRootReport: return keepRead();
        case refusedReport: return failedLoad(menuPath + ": " + std::string(rest));
        case tooDeepReport:
            return failedLoad(menuPath + ": menus nested deeper than " + std::to_string(maxDepth) + " levels");
        case treeReport:
            if ((loaded.root = decode(rest))) return keepRead();
            break;
    }
    return failedLoad(incomplete);
}

Loaded loadWithMessages(const std::string& menuPath, int messages, ChildExit exit,
                        const std::function<void()>& meanwhile, const IconsNamed& iconsNamed) {
    const std::string libraryFailed = "the menu library failed on " + menuPath;
    int channel[2];
    if (::pipe(channel) != 0) return failedLoad(libraryFailed + " (" + std::strerror(errno) + ")");
    // Room for a whole report of a thousand entries or so, so that the child
    // writes it in one go rather than in turns with the tool's reads; where
    // the system allows no larger pipe, the usual one does.
    ::fcntl(channel[1], F_SETPIPE_SZ, 1 << 20);
    const pid_t parent = ::getpid();
    const bool fresh = exit == ChildExit::awaited || threaded();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return failedLoad(libraryFailed + " (" + std::strerror(errno) + ")");
    }
    if (child == 0) {
        ::close(channel[0]);
        // A tool killed from outside takes the child along, rather than leave it reading on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        // What the library prints is no part of the menu.
        if (messages >= 0) {
            ::dup2(messages, STDOUT_FILENO);
            ::dup2(messages, STDERR_FILENO);
        } else {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
        }
        if (fresh) startFresh(channel[1], menuPath);
        // A crash ends the child by its signal, whatever handler the build installed.
        for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(crash, SIG_DFL);
        loadInChild(menuPath, channel[1], static_cast<bool>(iconsNamed), inputs::recordingLibraryReads());
        ::_exit(0);
    }
    ::close(channel[1]);
    if (meanwhile) meanwhile();
    std::string message;
    message.reserve(1 << 20);  // a thousand entries' report, grown into without copies
    std::size_t reportAt = 0;  // past the blocks of icon names
    const Reading reading =
        readAll(child, channel[0], message, [&] { reportAt = takeIconNames(message, reportAt, iconsNamed); });
    ::close(channel[0]);
    message.erase(0, reportAt);
    // A whole tree was written to its end: nothing the child does after can change it.
    if (reading == Reading::ended && exit == ChildExit::leftToSystem && !message.empty() &&
        message[0] == treeReport)
        if (Loaded loaded = reported(message, menuPath); loaded.root) return loaded;
    if (reading != Reading::ended) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (reading == Reading::timedOut)
        return failedLoad(libraryFailed + " (no menu after " + std::to_string(timeLimit.count()) + " seconds)");
    if (reading == Reading::outOfMemory)
        return failedLoad(libraryFailed + " (out of memory: more than " + std::to_string(memoryLimitMiB) + " MiB)");
    if (WIFSIGNALED(status))
        return failedLoad(libraryFailed + " (signal " + std::to_string(WTERMSIG(status)) + ", " +
                                  strsignal(WTERMSIG(status)) + ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty())
        return failedLoad(libraryFailed + " (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
    return reported(message, menuPath);
}

}  // namespace

}  // namespace menutree
