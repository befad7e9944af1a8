// awesome: a Lua file returning the items table of awful.menu, for dofile()
// in rc.lua. awful.menu has no separators.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// awesome scales an icon to its menu row.
constexpr int iconSize = 24;

std::string lua(const std::string& value) { return "\"" + common::escapeLuaString(value) + "\""; }

// The icon, a file awesome loads (PNG, XPM, SVG), as the item's third field.
std::string iconField(const Run& run, const std::string& icon) {
    const std::string file = run.iconFile(icon, askedIconSize(run, iconSize), IconKinds::any);
    return file.empty() ? std::string() : ", " + lua(file);
}

// The file is a list of statements, one a line, that build the items table
// with a stack of the menus still open: Lua compiles a nested table
// expression into registers that grow with its depth and with the items
// written before each submenu, and refuses the whole file past 255 of them
// ("function or expression needs too many registers"). Statements need the
// same few registers for any tree.
void openSubmenu(const Run& run, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "open(" + lua(common::awesomeLabel(d.name)) + writtenIcon(run, d.icon) + ")\n";
}

// A submenu becomes an item of its parent when it closes.
void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "close()\n";
}

void entry(const Run& run, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "item({ " + lua(common::awesomeLabel(e.name)) + ", " +
                lua(common::awesomeCommand(command)) + writtenIcon(run, e.icon) + " })\n";
}

void separator(const Run&, int, Output&) {}

// awesome has no menu it fills from a program's output: --pipe writes the same file.
std::string frame(const Run&, std::string&& items) {
    return "local menus = { { items = {} } }\n"
           "local function item(entry) local items = menus[#menus].items; items[#items + 1] = entry end\n"
           "local function open(label, icon) menus[#menus + 1] = { label = label, icon = icon, items = {} } end\n"
           "local function close() local menu = table.remove(menus); item({ menu.label, menu.items, menu.icon }) end\n" +
           std::move(items) + "return menus[1].items\n";
}

// The user's items are fields of an items table, as awful.menu's own lists
// write them: each one is added as a generated item is.
std::string userItems(std::string&& text) {
    return "for _, entry in ipairs({\n" + lineItems(std::move(text)) + "}) do item(entry) end\n";
}

}  // namespace

// awful.menu neither scrolls nor continues a menu: one taller than the screen
// is pushed up past its top. 30 rows fit on a 768-pixel screen.
constexpr std::size_t awesomeMaxItems = 30;

const Format awesome{.name = "awesome",
                     .baseDepth = 0,
                     .pipeMenu = false,
                     .openSubmenu = openSubmenu,
                     .closeSubmenu = closeSubmenu,
                     .entry = entry,
                     .separator = separator,
                     .frame = frame,
                     .userItems = userItems,
                     .maxItems = awesomeMaxItems,
                     .separatorRows = false,
                     .icon = iconField};

}  // namespace xdgmenu
