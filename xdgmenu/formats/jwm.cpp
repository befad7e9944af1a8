// JWM: <Menu> and <Program> elements, for an <Include>d file or an exec: include.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// JWM draws an icon at its menu row's height and loads PNG, XPM and SVG files.
constexpr int iconSize = 24;

// The icon as the file the theme chain gives; a value it does not find is
// left as written, for JWM's own IconPath to find.
std::string icon(const Run& run, const std::string& value) {
    std::string file = run.iconFile ? run.iconFile(value, askedIconSize(run, iconSize), IconKinds::any) : std::string();
    return common::escapeXml(file.empty() ? value : file);
}

void openSubmenu(const Run& run, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "<Menu label=\"" + common::escapeXml(d.name) + "\" icon=\"" +
                writtenIcon(run, d.icon) + "\" height=\"16\">\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "</Menu>\n";
}

void entry(const Run& run, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "<Program label=\"" + common::escapeXml(e.name) + "\" icon=\"" +
                writtenIcon(run, e.icon) + "\">" + common::escapeXml(command) + "</Program>\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "<Separator/>\n"; }

// A program without a command: JWM shows it and runs nothing.
void noticeItem(const Run&, const std::string& text, int depth, Output& out) {
    out.text += indentation(depth) + "<Program label=\"" + common::escapeXml(text) + "\"/>\n";
}

// JWM reads what an exec: include writes as a whole document of its own.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "<JWM>\n" + std::move(items) + "</JWM>\n";
}

}  // namespace

const Format jwm{.name = "jwm",
                 .baseDepth = 1,
                 .pipeMenu = true,
                 .openSubmenu = openSubmenu,
                 .closeSubmenu = closeSubmenu,
                 .entry = entry,
                 .separator = separator,
                 .frame = frame,
                 .maxDepth = xmlMaxDepth,
                 .noticeItem = noticeItem,
                 .icon = icon};

}  // namespace xdgmenu
