// JWM: <Menu> and <Program> elements, for an <Include>d file or an exec: include.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "<Menu label=\"" + common::escapeXml(d.name) + "\" icon=\"" +
                common::escapeXml(d.icon) + "\" height=\"16\">\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "</Menu>\n";
}

void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "<Program label=\"" + common::escapeXml(e.name) + "\" icon=\"" +
                common::escapeXml(e.icon) + "\">" + common::escapeXml(command) + "</Program>\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "<Separator/>\n"; }

// JWM reads what an exec: include writes as a whole document of its own.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "<JWM>\n" + std::move(items) + "</JWM>\n";
}

}  // namespace

const Format jwm{"jwm", 1, true, openSubmenu, closeSubmenu, entry, separator, frame, xmlMaxDepth};

}  // namespace xdgmenu
