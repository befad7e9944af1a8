// twm: menu definitions for .twmrc, one per submenu, the root's items in the
// menu named "wm-xdgmenu"; no icons.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

constexpr std::string_view rootName = "wm-xdgmenu";

std::string quoted(std::string_view value) { return "\"" + common::escapeTwmString(value) + "\""; }

void openSubmenu(const Run&, const menutree::Directory& d, int, Output& out) {
    const std::string name = definedMenuName(rootName, d.menuId, out);
    out.text += "    " + quoted(d.name) + " f.menu \"" + name + "\"\n";
    beginDefinition("menu \"" + name + "\" {\n", out);
}

void closeSubmenu(const Run&, const menutree::Directory&, int, Output& out) { endDefinition("}\n", out); }

// twm waits for a command to end: "&" lets all of it go on in the background.
void entry(const Run&, const menutree::Entry& e, const std::string& command, int, Output& out) {
    out.text += "    " + quoted(e.name) + " f.exec " + quoted(common::shellBackground(common::oneLineCommand(command))) + "\n";
}

// twm has no separator line: an empty row that does nothing stands for one.
void separator(const Run&, int, Output& out) { out.text += "    \"\" f.nop\n"; }

std::string frame(const Run&, std::string&& items) {
    return "\nmenu \"" + std::string(rootName) + "\" {\n" + std::move(items) + "}\n";
}

}  // namespace

// twm neither scrolls a menu nor continues it: one taller than the screen is
// moved up and its last rows are never reached. 30 rows fit on a 768-pixel screen.
constexpr std::size_t twmMaxItems = 30;

const Format twm{"twm", 0, false, openSubmenu, closeSubmenu, entry, separator, frame, menutree::maxDepth, 0, lineItems,
                 nullptr, false, twmMaxItems};

}  // namespace xdgmenu
