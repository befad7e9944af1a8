// fbpanel: the body of its menu plugin, "menu", "item" and "separator" blocks.
#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// fbpanel names an icon by path; a bare name is taken from its icon folder.
std::string image(const std::string& icon) {
    return (icon.rfind('/', 0) == 0 ? " image = " : " image = /var/local/icons/") + icon;
}

void openSubmenu(const Run&, const menutree::Directory& d, int, Output& out) {
    out.text += "menu  {\n name = " + common::oneLine(d.name) + "\n" + image(common::oneLine(d.icon)) + "\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "}\n";
}

// fbpanel splits an action into words by the shell's quoting (GLib's rules)
// and runs it without a shell: one that needs a shell gets one.
void entry(const Run&, const menutree::Entry& e, const std::string& command, int, Output& out) {
    out.text += " item {\n  name = " + common::oneLine(e.name) + "\n " + image(common::oneLine(e.icon)) +
                "\n  action = " + common::glibShellCommand(common::oneLineCommand(command)) + "\n }\n";
}

void separator(const Run&, int, Output& out) { out.text += " separator {\n }\n"; }

}  // namespace

// fbpanel reads its configuration in pieces of 255 bytes, the line feed included.
constexpr std::size_t fbpanelMaxLine = 254;

const Format fbpanel{"fbpanel", 0, false, openSubmenu, closeSubmenu, entry, separator, plainFrame, menutree::maxDepth,
                     fbpanelMaxLine};

}  // namespace xdgmenu
