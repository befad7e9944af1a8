// Fluxbox: [submenu], [exec] and [end] lines for an [include]d file; icons as
// file paths in angle brackets.
#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// A line break in the path would split the menu line, so the path goes through oneLine.
std::string icon(const Run& run, const std::string& value) { return common::oneLine(run.resolveIcon(value)); }

void openSubmenu(const Run& run, const menutree::Directory& d, int, Output& out) {
    out.text += " [submenu] (" + common::escapeFluxboxLabel(d.name) + ") " + writtenIcon(run, d.icon) +
                "\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int, Output& out) { out.text += " [end]\n"; }

// The program comes from command, not from e.command, whose field codes are still unexpanded. It
// is made one line first, then escaped for the braces.
void entry(const Run& run, const menutree::Entry& e, const std::string& command, int, Output& out) {
    out.text += "  [exec] (" + common::escapeFluxboxLabel(e.name) + ") {" + common::escapeFluxboxCommand(common::oneLineCommand(command)) +
                "} " + writtenIcon(run, e.icon) + "\n";
}

void separator(const Run&, int, Output& out) { out.text += " [separator]\n"; }

}  // namespace

const Format fluxbox{.name = "fluxbox",
                     .baseDepth = 0,
                     .pipeMenu = false,
                     .openSubmenu = openSubmenu,
                     .closeSubmenu = closeSubmenu,
                     .entry = entry,
                     .separator = separator,
                     .frame = plainFrame,
                     .icon = icon};

}  // namespace xdgmenu
