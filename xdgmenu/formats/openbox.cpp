// Openbox: <menu> elements with inline <item>s, for menu.xml or a pipe menu.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// Openbox scales an icon to its menu row: a 24 px file shrinks cleanly to the
// usual 16-20 px row and still holds up under a larger font.
constexpr int iconSize = 24;

// Openbox takes "_" as the mark of the next letter's shortcut and hides it; "__" shows one.
std::string label(const std::string& name) { return common::escapeXml(common::orEmpty(common::replace(name, "_", "__"))); }

// Openbox reads an icon only as a file path: anything else gives no attribute.
std::string iconAttribute(const Run& run, const std::string& icon) {
    const std::string file = run.iconFile(icon, askedIconSize(run, iconSize), IconKinds::any);
    return file.empty() ? std::string() : " icon=\"" + common::escapeXml(file) + "\"";
}

void openSubmenu(const Run& run, const menutree::Directory& d, int depth, Output& out) {
    const std::string id = uniqueName(common::escapeXml("openbox-" + d.menuId), out);
    out.text += indentation(depth) + "<menu id=\"" + id + "\" label=\"" + label(d.name) + "\"" +
                writtenIcon(run, d.icon) + ">\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "</menu>\n";
}

// Execute splits the command into words by the shell's quoting (GLib's
// rules) and runs it without a shell: one that needs a shell gets one.
void entry(const Run& run, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    const std::string indent = indentation(depth);
    out.text += indent + "<item label=\"" + label(e.name) + "\"" + writtenIcon(run, e.icon) + ">\n";
    out.text += indent + "    <action name=\"Execute\">\n";
    out.text += indent + "        <execute>" + common::escapeXml(common::glibShellCommand(command)) + "</execute>\n";
    out.text += indent + "    </action>\n";
    out.text += indent + "</item>\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "<separator/>\n"; }

// A separator with a label is a heading: shown, and nothing to choose.
void noticeItem(const Run&, const std::string& text, int depth, Output& out) {
    out.text += indentation(depth) + "<separator label=\"" + common::escapeXml(text) + "\"/>\n";
}

// A pipe menu is one document: the items inside <openbox_pipe_menu>.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "<openbox_pipe_menu>\n" + std::move(items) + "</openbox_pipe_menu>\n";
}

}  // namespace

const Format openbox{.name = "openbox",
                     .baseDepth = 1,
                     .pipeMenu = true,
                     .openSubmenu = openSubmenu,
                     .closeSubmenu = closeSubmenu,
                     .entry = entry,
                     .separator = separator,
                     .frame = frame,
                     .maxDepth = xmlMaxDepth,
                     .noticeItem = noticeItem,
                     .icon = iconAttribute};

}  // namespace xdgmenu
