// Openbox: <menu> elements with inline <item>s, for menu.xml or a pipe menu.
#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// Openbox shows the first menu's items for every later menu with the same id:
// a repeated id gets "-2", "-3", ...; the first keeps the plain id.
std::string uniqueId(const std::string& id, Output& out) {
    std::string unique = id;
    for (int n = 2; out.ids.count(unique); ++n) unique = id + "-" + std::to_string(n);
    out.ids.insert(unique);
    return unique;
}

void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    const std::string id = uniqueId("openbox-" + d.menuId, out);
    out.text += indentation(depth) + "<menu id=\"" + common::escapeXml(id) + "\" label=\"" + common::escapeXml(d.name) +
                "\" icon=\"" + common::escapeXml(d.icon) + "\">\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "</menu>\n";
}

void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    const std::string indent = indentation(depth);
    out.text += indent + "<item label=\"" + common::escapeXml(e.name) + "\" icon=\"" + common::escapeXml(e.icon) +
                "\">\n";
    out.text += indent + "    <action name=\"Execute\">\n";
    out.text += indent + "        <execute>" + common::escapeXml(command) + "</execute>\n";
    out.text += indent + "    </action>\n";
    out.text += indent + "</item>\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "<separator/>\n"; }

// A pipe menu is one document: the items inside <openbox_pipe_menu>.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "<openbox_pipe_menu>\n" + std::move(items) + "</openbox_pipe_menu>\n";
}

}  // namespace

const Format openbox{"openbox", 1, true, openSubmenu, closeSubmenu, entry, separator, frame};

}  // namespace xdgmenu
