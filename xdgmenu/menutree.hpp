// A plain view of the menu tree the menu library builds from an XDG menu file.
// menutree.cpp is the only code that sees the library itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace menutree {

enum ItemType { directoryItem = 1, entryItem = 2, separatorItem = 3, headerItem = 4, aliasItem = 5 };

struct Entry {
    std::string name;
    std::string command;  // the Exec value, field codes included
    std::string icon;     // as the desktop file writes it, extension kept
    bool terminal = false;  // Terminal=true: the program runs in a terminal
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

// The root directory of the menu file's tree; nothing when the library builds none.
std::optional<Directory> load(const std::string& menuPath);

}  // namespace menutree
