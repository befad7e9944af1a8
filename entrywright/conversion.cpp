// The conversion of a Debian menu entries file into desktop entry blocks,
// each headed by a marker line with the file name the entry should be stored as.
#include <algorithm>
#include <string>
#include <vector>

#include "common.hpp"
#include "conversion.hpp"

namespace {

const std::string terminalPrefix = "default_virtual-terminal -e ";
const std::string terminalMarker = "##T  ";
const std::string plainMarker = "###  ";

bool startsWith(const std::string& text, std::string_view head) { return text.compare(0, head.size(), head) == 0; }

std::string withoutQuotes(const std::string& text) { return common::orEmpty(common::replace(text, "\"", "")); }

bool isComment(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '#';
}

// A line ending in a continuation backslash while a quoted value is still open:
// the next line carries on that value.
bool continuesOpenValue(const std::string& line) {
    return !line.empty() && line.back() == '\\' && std::count(line.begin(), line.end(), '"') % 2 == 1;
}

std::string withoutLeadingBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The line up to its backslash, blanks before it dropped, and one space to join the next.
std::string joinHead(const std::string& line) {
    std::size_t end = line.find_last_not_of(" \t", line.size() - 2);
    return line.substr(0, end == std::string::npos ? 0 : end + 1) + ' ';
}

// One key per line: a value's closing quote followed by a space ends its line,
// and every line that starts an entry ("?package(...):") gets an empty line in
// front. Comment lines leave nothing behind.
std::vector<std::string> normalisedLines(const std::string& content) {
    if (content.empty()) return {};
    std::string normalised;
    normalised.reserve(content.size() + content.size() / 8);
    // The start of a quoted value continued on the next line; it ends in the
    // joining space, so it is empty only while no value is open.
    std::string joined;
    const std::vector<std::string> input = common::split(content, '\n');
    for (std::size_t i = 0; i < input.size(); ++i) {
        std::string line = input[i];
        if (!joined.empty()) {
            line = std::move(joined) + withoutLeadingBlanks(line);
            joined.clear();
        } else if (isComment(line)) {
            continue;
        }
        if (continuesOpenValue(line) && i + 1 < input.size()) {
            joined = joinHead(line);
            continue;
        }
        if (!line.empty() && line.back() == '\\') line.pop_back();
        line = common::orEmpty(common::chop(common::replace(line, "\" ", "\"\n")));
        if (startsWith(line, "?")) {
            long colon = common::instr(line, ":");
            if (colon > 0) line = common::mid(line, colon + 1);
            if (!line.empty()) line = "\n" + line;
        }
        normalised += line;
        normalised += '\n';
    }
    return common::split(normalised, '\n');
}

// What a run keeps of the entry being converted.
struct Entry {
    std::vector<std::string> lines;
    bool needsTerminal = false;
    std::string fileBase;     // from the command; empty while none has given one
    bool baseHasPath = false;  // the base came from a command holding a "/"
    std::string title;
};

// The part after the command's last "/", cut before its first space; a command
// without "/" gives its first word. A later command holding no "/" keeps an
// earlier name.
void takeFileBase(Entry& entry, const std::string& command) {
    long slash = common::instrrev(command, "/");
    std::string base;
    if (slash > 0) {
        base = common::mid(command, slash + 1);
    } else {
        if (entry.baseHasPath || !entry.fileBase.empty()) return;
        base = common::orEmpty(common::chop(withoutQuotes(command)));
    }
    long space = common::instr(base, " ");
    if (space > 0) base = common::orEmpty(common::left(base, space - 1));
    entry.fileBase = base;
    entry.baseHasPath = slash > 0;
}

// Without a name from a command the title names the file, blanks and "/" made "-".
std::string fileName(const Entry& entry) {
    std::string base = withoutQuotes(entry.fileBase);
    if (base.empty()) {
        base = entry.title;
        for (char& c : base)
            if (c == ' ' || c == '\t' || c == '/') c = '-';
    }
    return base + ".desktop";
}

std::string convertLine(Entry& entry, const std::string& line) {
    long equals = common::instr(line, "=");
    std::string key = common::orEmpty(common::left(line, equals));
    std::string value = common::mid(line, equals + 1);
    if (key == "section=") {
        std::string converted = "Categories=" + common::orEmpty(common::replace(value, "/", ";"));
        if (converted.back() != ';') converted += ';';
        return converted;
    }
    if (key == "title=") {
        entry.title = withoutQuotes(value);
        return "Name=" + value;
    }
    if (key == "longtitle=") return "GenericName=" + value;
    if (key == "command=") {
        takeFileBase(entry, value);
        return "Exec=" + value;
    }
    if (key == "icon=") return "Icon=" + value;
    if (key == "needs=") {
        if (value != "\"text\"") return "Terminal=false";
        entry.needsTerminal = true;
        return "Terminal=true";
    }
    if (key == "hints=") return "Comment=" + value;
    return line;
}

void appendBlock(std::string& out, const Entry& entry) {
    out += '\n';
    out += entry.needsTerminal ? terminalMarker : plainMarker;
    out += fileName(entry);
    out += "\n[Desktop Entry]\nType=Application\n";
    for (const std::string& line : entry.lines) {
        out += line;
        out += '\n';
    }
}

// Entries are the runs of lines between empty lines.
std::string convertEntries(const std::vector<std::string>& lines) {
    std::string out;
    Entry entry;
    for (const std::string& raw : lines) {
        if (raw.empty()) {
            if (!entry.lines.empty()) appendBlock(out, entry);
            entry = Entry();
            continue;
        }
        std::string line = common::orEmpty(common::chop(raw));
        entry.lines.push_back(withoutQuotes(convertLine(entry, line)));
    }
    return out;
}

// The first command line of each terminal block gets the terminal prefix.
std::string finalText(const std::string& out) {
    std::string text;
    if (out.empty()) return text;
    text.reserve(out.size() + out.size() / 16);
    bool armed = false;
    for (const std::string& line : common::split(out, '\n')) {
        if (startsWith(line, terminalMarker))
            armed = true;
        else if (startsWith(line, plainMarker))
            armed = false;
        if (armed && startsWith(line, "Exec=")) {
            armed = false;
            text += "Exec=" + terminalPrefix + line.substr(5);
        } else {
            text += line;
        }
        text += '\n';
    }
    return text;
}

}  // namespace

std::string convertMenuEntries(const std::string& content) {
    return finalText(convertEntries(normalisedLines(content)));
}

