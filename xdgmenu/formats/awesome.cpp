// awesome: a Lua file returning the items table of awful.menu, for dofile()
// in rc.lua. awful.menu has no separators.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// awesome scales an icon to its menu row.
constexpr int iconSize = 24;

// The file is one nested table expression, and Lua 5.3 compiles it into one
// function of at most 255 registers: each submenu level holds about three, so
// a deeper chain makes Lua refuse the whole file ("function or expression
// needs too many registers"). 83 levels is the deepest chain awesome 4.3
// still loads. Items written before a submenu in its parent hold a register
// each until the submenu's table is done, so many of them on the way down
// lower that depth.
constexpr int luaMaxDepth = 83;

std::string lua(const std::string& value) { return "\"" + common::escapeLuaString(value) + "\""; }

// The icon, a file awesome loads (PNG, XPM, SVG), as the item's third field.
std::string iconField(const Run& run, const std::string& icon) {
    const std::string file = run.iconFile(icon, askedIconSize(run, iconSize), true);
    return file.empty() ? std::string() : ", " + lua(file);
}

// A submenu's icon comes after its items, so its opening writes only the label.
void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "{ " + lua(common::awesomeLabel(d.name)) + ", {\n";
}

void closeSubmenu(const Run& run, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "}" + iconField(run, d.icon) + " },\n";
}

void entry(const Run& run, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "{ " + lua(common::awesomeLabel(e.name)) + ", " +
                lua(common::awesomeCommand(command)) + iconField(run, e.icon) + " },\n";
}

void separator(const Run&, int, Output&) {}

// awesome has no menu it fills from a program's output: --pipe writes the same file.
std::string frame(const Run&, std::string&& items) { return "return {\n" + std::move(items) + "}\n"; }

}  // namespace

const Format awesome{"awesome", 1, false, openSubmenu, closeSubmenu, entry, separator, frame, luaMaxDepth};

}  // namespace xdgmenu
