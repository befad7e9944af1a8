// Window Maker: one proplist array, the title first, each submenu an array of
// its own, for OPEN_PLMENU in WMRootMenu. Window Maker's root menu has no
// separators and no icons.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// Every item follows a title, its submenu's or the whole menu's, so each
// starts with the comma that ends the element before it.
void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    out.text += ",\n" + indentation(depth) + "(\"" + common::escapeWmakerLabel(d.name) + "\"";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += "\n" + indentation(depth) + ")";
}

// SHEXEC hands the whole command to a shell; EXEC runs "exec COMMAND", which
// runs only the first of "a; b".
void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += ",\n" + indentation(depth) + "(\"" + common::escapeWmakerLabel(e.name) + "\", SHEXEC, \"" +
                common::escapeWmakerCommand(common::oneLineCommand(command)) + "\")";
}

void separator(const Run&, int, Output&) {}

// Every item of Window Maker's menu runs something: this one a command that does nothing.
void noticeItem(const Run&, const std::string& text, int depth, Output& out) {
    out.text += ",\n" + indentation(depth) + "(\"" + common::escapeWmakerLabel(text) + "\", EXEC, \"true\")";
}

// The same whole array serves a file and a pipe ("|| wm-xdgmenu windowmaker").
std::string frame(const Run&, std::string&& items) { return "(\"Applications\"" + std::move(items) + "\n)\n"; }

// The user's items, written as in WMRootMenu (a comma after the last one or
// not), stand behind a comma of their own line, as every item follows the
// element before it; they end in a line feed, in case a comment ends them.
std::string userItems(std::string&& text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return std::string();
    text.erase(text[end] == ',' ? end : end + 1);
    return ",\n" + lineItems(std::move(text));
}

}  // namespace

const Format windowmaker{"windowmaker", 1, true, openSubmenu, closeSubmenu, entry, separator, frame,
                         menutree::maxDepth, 0, userItems, noticeItem};

}  // namespace xdgmenu
