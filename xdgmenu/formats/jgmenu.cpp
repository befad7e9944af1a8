// jgmenu: its CSV menu, one item a line, "label,command,icon,working folder";
// a submenu is an item whose command is ^checkout(ID), and its items are the
// lines after a ^tag(ID) line, written after the root's items. The same text
// serves --csv-file and --csv-cmd.
#include <optional>
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

constexpr std::string_view rootName = "wm-xdgmenu";
constexpr std::string_view tripleQuote = "\"\"\"";

// jgmenu cuts a line at every comma, skips a line that begins with "#", takes
// one that begins with "@" for a widget (and crashes on most) and ". " for a
// file to include. A field inside """...""" holds all of these; jgmenu ends it
// at the first """ and strips the blanks at a field's ends, so a quoted value
// that ends in a quote gets a space after it. A """ anywhere else makes jgmenu
// refuse the whole menu, so a value holding one cannot be written: nothing.
std::optional<std::string> field(const std::string& value) {
    if (value.find(tripleQuote) != std::string::npos) return std::nullopt;
    const bool marked = value.starts_with('@') || value.starts_with('#') || value.starts_with(". ");
    if (!marked && value.find(',') == std::string::npos) return value;
    return std::string(tripleQuote) + value + (value.ends_with('"') ? " " : "") + std::string(tripleQuote);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What jgmenu reads back unchanged from a field of its own: one line of UTF-8
// (it drops a line that is not) without blanks at either end.
bool keepsAsField(const std::string& value) {
    return common::isUtf8(value) && value.find_first_of("\n\r") == std::string::npos &&
           (value.empty() || (!isBlank(value.front()) && !isBlank(value.back())));
}

// The label is Pango markup, escaped as XML, with every tab and line break
// as a space (a tab moves the rest to a column of its own) and no blank at
// either end. jgmenu reads "\n" in it as a line break and a "^" in front as
// its own mark (^sep() makes the item a separator): those bytes are written
// as character references.
std::string label(const std::string& name) {
    std::string text = name;
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    text = common::escapeXml(text);
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    text = common::orEmpty(common::replace(text, "\\n", "&#92;n"));
    if (text.starts_with('^')) text = "&#94;" + text.substr(1);
    return *field(text);  // a label holds no quote: escapeXml wrote it as &quot;
}

// An icon as the desktop file names it, for jgmenu to look up in its own
// icon theme (or load, given a path); one it cannot read is left out.
std::string iconField(const std::string& icon) {
    if (icon.empty() || !keepsAsField(icon)) return std::string();
    return field(icon).value_or(std::string());
}

// jgmenu runs a command with the user's shell (sh -c). One that begins with
// "^" would be jgmenu's own action (^checkout, ^quit, ...): a backslash in
// front leaves the shell's word as it was. A program in a terminal is
// ^term(COMMAND), run as TERMINAL -e 'COMMAND' (jgmenu's terminal_exec and
// terminal_args), so a quote inside is written '\''.
std::string jgmenuCommand(std::string command, bool terminal) {
    if (terminal) return "^term(" + common::orEmpty(common::replace(command, "'", "'\\''")) + ")";
    const std::size_t first = command.find_first_not_of(" \t");
    if (first != std::string::npos && command[first] == '^') command.insert(first, "\\");
    return command;
}

void openSubmenu(const Run&, const menutree::Directory& d, int, Output& out) {
    // The id is the enclosing menu's, which heads the definition being
    // written, followed by this menu's: ids that stay as long as the tree does.
    std::string enclosing(rootName);
    if (!out.unfinished.empty() && out.text.starts_with("^tag("))
        enclosing = out.text.substr(5, out.text.find(')') - 5);
    const std::string id = definedMenuName(enclosing, d.menuId, out);
    const std::string icon = iconField(d.icon);
    out.text += label(d.name) + ",^checkout(" + id + ")" + (icon.empty() ? "" : "," + icon) + "\n";
    beginDefinition("^tag(" + id + ")\n", out);
}

void closeSubmenu(const Run&, const menutree::Directory&, int, Output& out) { endDefinition("", out); }

// The folder goes in the fourth field, where jgmenu changes into it (and runs
// the program all the same when it is not there); one that field cannot
// hold is changed into by the command itself.
void entry(const Run& run, const menutree::Entry& e, const std::string& command, int, Output& out) {
    std::string line = common::oneLineCommand(command);
    std::string folder = e.folder;
    if (!folder.empty() && (!keepsAsField(folder) || !field(folder))) {
        line = common::oneLineCommand(common::startIn(folder, command));
        folder.clear();
    }
    if (!common::isUtf8(line)) {
        tell(run, e.file + ": left out: its command is not UTF-8, and jgmenu drops such a line");
        return;
    }
    const std::optional<std::string> commandField = field(jgmenuCommand(line, e.terminal));
    if (!commandField) {
        tell(run, e.file + ": left out: jgmenu cannot read \"\"\" in a command");
        return;
    }
    std::string row = label(e.name) + "," + *commandField;
    const std::string icon = iconField(e.icon);
    if (!icon.empty() || !folder.empty()) row += "," + icon;
    if (!folder.empty()) row += "," + *field(folder);
    out.text += row + "\n";
}

void separator(const Run&, int, Output& out) { out.text += "^sep()\n"; }

// A separator with a text is a heading: shown, and nothing to choose. Its
// text is markup too, and a comma would end it.
void noticeItem(const Run&, const std::string& text, int, Output& out) {
    std::string heading = common::escapeXml(text);
    for (char& c : heading)
        if (c == ',' || c == '\n' || c == '\t' || c == ')') c = ' ';
    out.text += "^sep(" + heading + ")\n";
}

// jgmenu reads a menu of its own from a file or from a command's output alike.
std::string frame(const Run&, std::string&& items) { return std::move(items); }

}  // namespace

const Format jgmenu{.name = "jgmenu",
                    .baseDepth = 0,
                    .pipeMenu = true,
                    .openSubmenu = openSubmenu,
                    .closeSubmenu = closeSubmenu,
                    .entry = entry,
                    .separator = separator,
                    .frame = frame,
                    .noticeItem = noticeItem,
                    .launchFields = true};

}  // namespace xdgmenu
