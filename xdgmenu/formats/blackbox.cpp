// Blackbox: [submenu], [exec] and [end] lines for an [include]d file; no icons.
#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "[submenu] (" + common::escapeBlackboxLabel(d.name) + ")\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "[end]\n";
}

void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "[exec] (" + common::escapeBlackboxLabel(e.name) + ") {" +
                common::escapeBlackboxCommand(command) + "}\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "[sep]\n"; }

}  // namespace

const Format blackbox{"blackbox", 0, false, openSubmenu, closeSubmenu, entry, separator, plainFrame};

}  // namespace xdgmenu
