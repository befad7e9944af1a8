// A plain view of the menu tree the menu library builds from an XDG menu file.
// menutree.cpp is the only code that sees the library itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace menutree {

enum ItemType { directoryItem = 1, entryItem = 2, separatorItem = 3, headerItem = 4, aliasItem = 5 };

struct Entry {
    std::string name;
    std::string command;    // the Exec value, field codes included
    std::string icon;       // as the desktop file writes it, extension kept
    bool terminal = false;  // Terminal=true: the program runs in a terminal
    std::string file;       // the desktop file's path, for messages about it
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
};

// The library runs in a child process, so that its aborts, crashes and hangs
// on a bad menu file end in a failure text rather than take the tool along.
Loaded load(const std::string& menuPath);

// The tree as bytes and back: what the child hands the tool through the pipe.
// Decoding gives nothing for bytes that are not a whole tree.
std::string encode(const Directory& root);
std::optional<Directory> decode(std::string_view bytes);

// No window manager shows menus this deep; it keeps the copies' recursion shallow.
inline constexpr int maxDepth = 1000;

}  // namespace menutree
