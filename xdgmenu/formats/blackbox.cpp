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

// Blackbox runs "exec COMMAND" in /bin/sh, which runs only the first command
// of "a; b": anything more than one simple command runs in a shell of its own.
std::string program(const std::string& command) {
    const std::string line = common::oneLineCommand(command);
    return common::isSimpleShellCommand(line) ? line : "sh -c " + common::shellQuote(line);
}

void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "[exec] (" + common::escapeBlackboxLabel(e.name) + ") {" +
                common::escapeBlackboxCommand(program(command)) + "}\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "[sep]\n"; }

// Blackbox 0.70 stops reading a menu file whose submenus are nested some 254
// levels deep, its own [begin] counted, and loses everything after them; 250
// leaves room for the levels of the menu file that includes this one.
constexpr int blackboxMaxDepth = 250;

}  // namespace

// Blackbox 0.70 reads a menu file in pieces of 1023 bytes, the line feed
// included: a longer line loses its item, and its rest is read as a line.
constexpr std::size_t blackboxMaxLine = 1022;

const Format blackbox{"blackbox", 0, false, openSubmenu, closeSubmenu, entry,
                      separator, plainFrame, blackboxMaxDepth, blackboxMaxLine};

}  // namespace xdgmenu
