// labwc: Openbox's menu.xml as labwc 0.8 reads it, an Execute action's command
// in its attribute and icons as names labwc looks up in its own icon theme.
#include <string_view>
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// An attribute's line breaks and tabs are blanks once parsed: written as
// blanks they keep the element on its line, and two ids that the parser would
// read as one are told apart where they are written.
std::string blanked(std::string value) {
    for (char& c : value)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return value;
}

// labwc 0.8 has no keyboard mnemonics: a label shows as written.
std::string label(const std::string& name) { return common::escapeXml(blanked(name)); }

// The icon as the desktop file names it: labwc takes a name (with or without
// an image extension) or a path, and finds the file at the menu's own scale.
std::string iconAttribute(const std::string& icon) {
    return icon.empty() ? std::string() : " icon=\"" + common::escapeXml(blanked(icon)) + "\"";
}

// An attribute value keeps its line feeds, tabs and carriage returns only as
// character references: written as they are, the parser reads them as blanks.
std::string commandAttribute(std::string_view command) {
    std::string value;
    for (const char c : common::escapeXml(command)) {
        if (c == '\n') value += "&#10;";
        else if (c == '\t') value += "&#9;";
        else if (c == '\r') value += "&#13;";
        else value += c;
    }
    return value;
}

// labwc splits the command into words by the shell's quoting (GLib's rules)
// and runs it without a shell, so one that needs a shell gets one. Before
// that it puts $HOME in place of every "~", quoted or not: a command with one
// is handed to /bin/sh with each "~" written as printf's \0176, and each
// backslash as \\, so that the shell reads the command exactly as written.
std::string labwcCommand(std::string_view command) {
    if (command.find('~') == std::string_view::npos) return common::glibShellCommand(command);
    std::string written;
    for (const char c : command) {
        if (c == '~') written += "\\0176";
        else if (c == '\\') written += "\\\\";
        else written += c;
    }
    return "sh -c 'eval \"$(printf %b \"$0\")\"' " + common::shellQuote(written);
}

void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    const std::string id = uniqueName(common::escapeXml(blanked("labwc-" + d.menuId)), out);
    out.text += indentation(depth) + "<menu id=\"" + id + "\" label=\"" + label(d.name) + "\"" + iconAttribute(d.icon) +
                ">\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "</menu>\n";
}

void entry(const Run&, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    const std::string indent = indentation(depth);
    out.text += indent + "<item label=\"" + label(e.name) + "\"" + iconAttribute(e.icon) + ">\n";
    // A line break outside quotes parts two words, as the other formats have it.
    const std::string run = labwcCommand(common::unquotedBreaksAsBlanks(command));
    out.text += indent + "    <action name=\"Execute\" command=\"" + commandAttribute(run) + "\"/>\n";
    out.text += indent + "</item>\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "<separator/>\n"; }

// A separator with a label is a heading: shown, and nothing to choose.
void noticeItem(const Run&, const std::string& text, int depth, Output& out) {
    out.text += indentation(depth) + "<separator label=\"" + label(text) + "\"/>\n";
}

// A pipe menu is one document, which labwc also takes as the whole root menu.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "<openbox_pipe_menu>\n" + std::move(items) + "</openbox_pipe_menu>\n";
}

}  // namespace

// labwc 0.8 neither scrolls a menu nor continues it: one taller than the
// screen is moved up and its last rows are out of reach. 30 rows of 25 pixels
// fit on a 768-pixel screen.
constexpr std::size_t labwcMaxItems = 30;

const Format labwc{"labwc", 1, true, openSubmenu, closeSubmenu, entry, separator, frame, xmlMaxDepth, 0, lineItems,
                   noticeItem, false, labwcMaxItems};

}  // namespace xdgmenu
