// A plain view of the menu tree the menu library builds from an XDG menu file.
// menutree.cpp is the only code that sees the library itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs.hpp"

namespace menutree {

enum ItemType { directoryItem = 1, entryItem = 2, separatorItem = 3, headerItem = 4, aliasItem = 5 };

// One of a program's desktop actions ("New Private Window").
struct Action {
    std::string name;     // as the menu shows it
    std::string icon;     // the action's own Icon, as written
    std::string command;  // its Exec value, field codes included
};

struct Entry {
    std::string name;
    std::string command;    // the Exec value, field codes included
    std::string icon;       // as the desktop file writes it, extension kept
    bool terminal = false;  // Terminal=true: the program runs in a terminal
    std::string id;         // the desktop-file id, such as "vlc.desktop"
    std::string file;       // the desktop file's path
    std::string folder;     // Path=: the folder the program starts in; empty when not given
    std::vector<Action> actions;  // in the order of Actions=, those with a command
};

struct Directory;

struct Item {
    int type = 0;
    std::unique_ptr<Directory> directory;  // for directoryItem
    Entry entry;                           // for entryItem
};

struct Directory {
    std::string menuId;
    std::string name;
    std::string icon;  // as the directory file writes it, extension kept
    std::vector<Item> items;
};

// What loading a menu file gave: the root directory, nothing (the library
// built no root), or why there is no menu (the library refused the file, or
// died or hung on it).
struct Loaded {
    std::optional<Directory> root;
    std::string failure;  // empty when the load went through
    // What the library wrote on standard output and error while it loaded,
    // for the tool to pass on; messagesTaken is false when it went straight
    // to the tool's standard error instead.
    std::string messages;
    bool messagesTaken = false;
    // Every file and folder the library read, with its state at the time,
    // as the child encoded the list (inputs::listBytes checked it whole).
    std::string read;
    bool readChanged = false;  // one of them changed while the library read it
};

// The library runs in a child process, so that its aborts, crashes and hangs
// on a bad menu file end in a failure text rather than take the tool along.
// The child's exit takes the kernel a while after its report (it releases
// the library's file watches, several milliseconds and up to tens of them):
// a run that ends soon after the load leaves that exit to the system, once
// it has a whole tree, and a process that loads again and again waits for
// it, so that no child is left unreaped.
// While the child loads, the tool does `meanwhile` (work of its own that the
// menu does not change), if given. A child forked (not one started afresh)
// then names the icons of the tree's entries and submenus a few at a time
// while it copies the tree, to iconsNamed if given, for the tool to look up
// while it waits.
// What the library read is recorded where the tool records its own reads
// (inputs::recordLibraryReads) as it loads: elsewhere `read` is an empty list.
enum class ChildExit { awaited, leftToSystem };
using IconsNamed = std::function<void(const std::vector<std::string>& icons)>;
Loaded load(const std::string& menuPath, ChildExit exit, const std::function<void()>& meanwhile = {},
            const IconsNamed& iconsNamed = {});

// A load in a fresh process is the program started with this flag and the
// menu file's path: runLoader does that load and gives the exit status, or -1
// for any other command line.
inline constexpr const char* loaderFlag = "--load-menu-tree-in-child";
int runLoader(int argc, const char* const* argv);

// The tree as bytes and back: what the child hands the tool through the pipe.
// Decoding gives nothing for bytes that are not a whole tree.
std::string encode(const Directory& root);
std::optional<Directory> decode(std::string_view bytes);

// No window manager shows menus this deep; it keeps the copies' recursion shallow.
inline constexpr int maxDepth = 1000;

}  // namespace menutree
