#include "desktop.hpp"

#include <utility>

#include "common.hpp"

namespace menuweave {

namespace {

// Group header: a line starting with "[", named without its trailing blanks and CR.
bool isMainGroupHeader(const std::string& line) {
    std::size_t end = line.find_last_not_of(" \t\r");
    return line.compare(0, end == std::string::npos ? 0 : end + 1, "[Desktop Entry]") == 0;
}

// The value with its escapes undone; with a list separator given, "\" before
// it keeps it, and each piece ends at a bare one.
std::vector<std::string> unescape(std::string_view value, char separator) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == separator && separator != '\0') {
            pieces.emplace_back();
            continue;
        }
        if (c != '\\') {
            pieces.back() += c;
            continue;
        }
        if (++i == value.size()) break;  // a backslash that escapes nothing
        switch (const char next = value[i]) {
            case 's': pieces.back() += ' '; break;
            case 'n': pieces.back() += '\n'; break;
            case 't': pieces.back() += '\t'; break;
            case 'r': pieces.back() += '\r'; break;
            case '\\': pieces.back() += '\\'; break;
            default:
                // GLib's reading too, which is what the menu library's users get
                if (separator == '\0' || next != separator) pieces.back() += '\\';
                pieces.back() += next;
        }
    }
    return pieces;
}

}  // namespace

std::string keyFileString(std::string_view value) { return std::move(unescape(value, '\0').front()); }

std::vector<std::string> keyFileList(std::string_view value) {
    // a final ";" is bare when an even run of backslashes stands before it
    if (value.ends_with(';')) {
        std::size_t run = 0;
        while (run + 1 < value.size() && value[value.size() - 2 - run] == '\\') ++run;
        if (run % 2 == 0) value.remove_suffix(1);
    }
    if (value.empty()) return {};
    return unescape(value, ';');
}

std::string submenuLabel(std::vector<std::string> entryCategories, const std::vector<CategoryLine>& categoryList) {
    std::string label;
    for (std::string& c : entryCategories) {
        bool matched = false;
        for (const CategoryLine& line : categoryList) {
            if (c.rfind("X-", 0) == 0) c.erase(0, 2);
            if (c == line.category) {
                label = line.label;
                matched = true;
                break;
            }
        }
        if (matched) break;
    }
    return label.empty() ? "Misc" : label;
}

// Keys count before the first group header and inside [Desktop Entry]; action
// groups are skipped. The later of two lines with the same key wins.
void scanLine(DesktopScan& scan, const std::string& line, const std::vector<CategoryLine>& categoryList) {
    if (!line.empty() && line[0] == '[') {
        scan.inMainGroup = isMainGroupHeader(line);
        return;
    }
    if (!scan.inMainGroup) return;
    long equals = common::instr(line, "=");
    std::string key = common::orEmpty(common::left(line, equals));
    std::string value = common::mid(line, equals + 1);
    DesktopEntry& entry = scan.entry;
    if (key == "Categories=") {
        entry.cat = submenuLabel(keyFileList(value), categoryList);
        return;
    }
    value = keyFileString(value);
    if (key == "Name=") {
        entry.name = value;
    } else if (key == "GenericName=") {
        entry.genname = value;
    } else if (key == "Terminal=") {
        if (value == "true") scan.needsTerminal = true;
    } else if (key == "Exec=") {
        scan.exec = value;
    } else if (key == "Path=") {
        scan.folder = value;
    } else if (key == "Icon=") {
        entry.ico = value;
    }
}

DesktopEntry finishScan(DesktopScan&& scan, const std::string& terminalPrefix) {
    DesktopEntry entry = std::move(scan.entry);
    // Expanded before startIn wraps the command, because each value is quoted for the place its
    // code has in the Exec text.
    const std::string command = common::expandFieldCodes(scan.exec, {entry.ico, entry.name, scan.file});
    // The prefix goes inside startIn, so the terminal itself starts in the folder too.
    entry.exe = common::startIn(scan.folder, (scan.needsTerminal ? terminalPrefix : std::string()) + command);
    return entry;
}

DesktopEntry scanDesktopText(std::string_view bytes, const std::vector<CategoryLine>& categoryList,
                             const std::string& terminalPrefix) {
    DesktopScan scan;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        scanLine(scan, std::string(bytes.substr(0, end)), categoryList);
        // A last line without a line feed uses up the rest; npos + 1 would wrap to 0 and loop for
        // ever.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return finishScan(std::move(scan), terminalPrefix);
}

std::string menuRecord(const DesktopEntry& e, const std::string& icon) {
    return e.cat + "^" + e.name + "^" + e.genname + "^" + e.exe + "^" + icon;
}

}  // namespace menuweave
