// The menu writers of wm-xdgmenu: the tree walk with its submenu lines, and the
// entry and separator lines, each written by the run's menu format.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "menutree.hpp"

namespace xdgmenu {

struct Format;

// What a run settles once: the output format, the depth of the root's items,
// how icons are resolved to files, and how the menu is to be read.
struct Run {
    const Format* format = nullptr;
    int baseDepth = 0;
    std::function<std::string(const std::string&)> resolveIcon;
    std::string terminalPrefix = "xterm -e ";
    bool pipe = false;  // the window manager runs the tool and reads its output as a menu
    // An icon as a plain file path, or the empty text; svg false keeps SVG files out.
    std::function<std::string(const std::string& icon, bool svg)> resolveIconFile = {};
};

// The menu text being built, and the menu ids written into it so far, for the
// formats whose submenus are named.
struct Output {
    std::string text;
    std::set<std::string> ids;
};

// How one window manager's menu is written: each submenu's opening and
// closing, an entry with its finished command, a separator, and the frame
// around the root's items. Depth is the item's nesting, for indentation.
struct Format {
    std::string_view name;
    int baseDepth;
    bool pipeMenu;  // the window manager can run the tool and read its output as a menu
    void (*openSubmenu)(const Run&, const menutree::Directory&, int depth, Output&);
    void (*closeSubmenu)(const Run&, const menutree::Directory&, int depth, Output&);
    void (*entry)(const Run&, const menutree::Entry&, const std::string& command, int depth, Output&);
    void (*separator)(const Run&, int depth, Output&);
    std::string (*frame)(const Run&, std::string&& items);
};

// The whole output of a tree, frame included.
std::string menuText(const Run& run, const menutree::Directory& root);
// The output when the menu library built no tree: the frame around nothing.
std::string emptyMenuText(const Run& run);

void walkDirectory(const Run& run, const menutree::Directory& directory, bool isRoot, int depth, Output& out);
void writeEntry(const Run& run, const menutree::Entry& entry, int depth, Output& out);
void writeSeparator(const Run& run, int depth, Output& out);

}  // namespace xdgmenu
