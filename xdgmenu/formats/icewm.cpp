// IceWM: "menu" and "prog" lines with double-quoted fields, "}" closing a submenu.
#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "menu \"" + common::escapeIceLabel(d.name) + "\" " + common::iceBareIcon(d.icon) +
                " {\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "}\n";
}

// IceWM splits a command into words itself and undoes only its own \": a
// command that /bin/sh would read otherwise runs as one quoted argument of it.
std::string program(const std::string& command) {
    std::string line = common::oneLineCommand(command);
    if (common::iceSplitsAsShell(line)) return line;
    return "/bin/sh -c \"" + common::escapeIceQuoted(common::withBackslashWhole(line)) + "\"";
}

void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "prog \"" + common::escapeIceLabel(e.name) + "\" \"" +
                common::escapeIceQuoted(e.icon) + "\" " + program(command) + "\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "separator\n"; }

// Every item of IceWM's menu runs a program: this one a program that does nothing.
void noticeItem(const Run&, const std::string& text, int depth, Output& out) {
    out.text += indentation(depth) + "prog \"" + common::escapeIceLabel(text) + "\" - true\n";
}

}  // namespace

const Format icewm{"icewm", 0, true, openSubmenu, closeSubmenu, entry, separator, plainFrame, menutree::maxDepth, 0, lineItems,
                   noticeItem};

}  // namespace xdgmenu
