// The menu writers of wm-xdgmenu: the tree walk with its submenu lines, and the
// entry and separator lines, each written by the run's menu format.
#pragma once

#include <functional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "menutree.hpp"

namespace xdgmenu {

struct Format;

// The image files a format's reader can draw an icon from.
enum class IconKinds {
    any,     // SVG too, unless the run keeps SVG out
    raster,  // PNG or XPM; a name the theme chain and the pixmaps folder have
             // only as SVG is then taken from Adwaita (and AdwaitaLegacy)
    chainRaster,  // PNG or XPM of the theme chain or the pixmaps folder only
};

// The user's items as a whole number of lines: a file that does not end in a
// line feed gets one, so that the next item starts a line of its own.
std::string lineItems(std::string&& text);

// What a run settles once: the output format, the depth of the root's items,
// how icons are resolved to files, and how the menu is to be read.
struct Run {
    const Format* format = nullptr;
    int baseDepth = 0;
    std::function<std::string(const std::string&)> resolveIcon;  // Fluxbox's form: "<path>" or a bare name
    std::string terminalPrefix = "xterm -e ";
    bool pipe = false;  // the window manager runs the tool and reads its output as a menu
    bool actions = false;  // a program with desktop actions becomes a submenu of them
    // The user's own items, in the format's syntax, put before and after the
    // generated ones inside the frame (Format::userItems has joined them).
    std::string prepended, appended;
    // The icon's image file for a menu of the given size in pixels, of the
    // kinds the format draws, or empty.
    std::function<std::string(const std::string& icon, int size, IconKinds kinds)> iconFile;
    int iconSize = 0;  // the size asked of the icon theme by every format; 0: each format's own
    // The rows a menu shows at most: past them, maxItems - 1 and a last
    // "More..." submenu with the rest; 0: any number.
    std::size_t maxItems = 0;
    // Told of each file a format reads (fvwm's icon sizes), with the
    // descriptor it opened (-1 when the open failed), before it reads it:
    // the output depends on it. May be empty.
    std::function<void(const std::string& path, int descriptor)> reading;
    // Given each line the run has for the user's standard error (an entry left
    // out), to be written with the output. May be empty: then written at once.
    std::function<void(const std::string& line)> note;
    // The icon values worked out so far (Format::icon), each once; may be null.
    std::unordered_map<std::string, std::string>* writtenIcons = nullptr;
};

// The size a format asks icons at: the run's, else the format's own.
inline int askedIconSize(const Run& run, int formatSize) { return run.iconSize > 0 ? run.iconSize : formatSize; }

// The menu text being built, and the menu ids written into it so far, for the
// formats whose submenus are named, with the next number to try for each.
struct Output {
    std::string text;
    std::unordered_map<std::string, int> ids;
    // For the formats that write each submenu as a menu definition of its own:
    // the enclosing definitions still being written while `text` holds the
    // innermost one, and the definitions already closed, which follow the
    // framed root items in the output.
    std::vector<std::string> unfinished;
    std::string definitions;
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
    int maxDepth = menutree::maxDepth;  // submenu levels the window manager's reader takes
    std::size_t maxLine = 0;            // bytes of a line, its line feed not counted, the reader takes; 0: any
    // A file of the user's own items as it stands among the generated ones.
    std::string (*userItems)(std::string&& text) = lineItems;
    // An item that shows the text and runs nothing, the one item of a pipe
    // menu when the desktop has no menu; none for a format without a pipe menu.
    void (*noticeItem)(const Run&, const std::string& text, int depth, Output&) = nullptr;
    // The window manager runs a program in a terminal and in its folder from
    // fields of their own: the command comes without the terminal in front and
    // without the change of folder, which the entry's terminal and folder give.
    bool launchFields = false;
    // The rows of a menu the window manager can show whole, where it neither
    // scrolls, nor lays a menu out in columns, nor continues it by itself;
    // 0: any number (Run::maxItems).
    std::size_t maxItems = 0;
    bool separatorRows = true;  // a separator takes a row of its own on screen
    // For a format that looks icons up as image files (Run::iconFile,
    // Run::resolveIcon): an icon value as the format writes it (a path, an
    // attribute, a mark), taken through writtenIcon. The icon toolkit is
    // loaded while the menu library loads, and the values the menu names
    // are worked out while its tree comes in.
    std::string (*icon)(const Run&, const std::string& value) = nullptr;
};

// The label of the submenu that holds the rows past a menu's number of rows.
inline constexpr const char* moreLabel = "More...";

// Parsers such as libxml2 refuse documents nested more than 256 elements deep;
// this leaves room for the file's own root menus and an item's action.
inline constexpr int xmlMaxDepth = 250;

// The whole output of a tree, frame included.
std::string menuText(const Run& run, const menutree::Directory& root);
// The output when the menu library built no tree: the frame around nothing.
std::string emptyMenuText(const Run& run);
// The whole output with the format's notice item in place of the menu (the
// format must have one), between the user's items.
std::string noticeMenuText(const Run& run, const std::string& notice);
// The deepest level of submenus that the walk writes (0: items only); with
// actions, a program that has some is a submenu; with maxItems, each
// "More..." submenu is a level.
int submenuDepth(const menutree::Directory& directory, bool actions = false, std::size_t maxItems = 0,
                 bool separatorRows = true);

void walkDirectory(const Run& run, const menutree::Directory& directory, bool isRoot, int depth, Output& out);
void writeEntry(const Run& run, const menutree::Entry& entry, int depth, Output& out);
// The format's lines of an entry, and the opening of a submenu, shortened to
// the format's line limit; an entry that cannot be is left out with a message,
// and so is a submenu, with all it holds (false).
void writeEntryLines(const Run& run, const menutree::Entry& entry, const std::string& command, int depth, Output& out);
bool openSubmenuLines(const Run& run, const menutree::Directory& directory, int depth, Output& out);
void writeSeparator(const Run& run, int depth, Output& out);
// The icon value as the run's format writes it: worked out once for the run
// (Run::writtenIcons), and then given again.
std::string writtenIcon(const Run& run, const std::string& value);
// A line for the user's standard error, "wm-xdgmenu: " in front: kept with
// the run's output (Run::note), else written at once.
void tell(const Run& run, const std::string& what);

}  // namespace xdgmenu
