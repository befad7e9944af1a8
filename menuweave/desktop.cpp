/*
 * Turns the text of a desktop entry into a menu record. scanDesktopText feeds scanLine one line at
 * a time, gathering values in a DesktopScan. finishScan builds the command only after the last
 * line, since the icon, name, folder and terminal keys it draws on may come in any order.
 * menuRecord joins the finished fields with "^".
 */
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

}  // namespace

// The entry's own order decides, not the list's: "Qt;Game;" tries Qt against the whole list before
// Game. No match gives "Misc".
std::string submenuLabel(std::string value, const std::vector<CategoryLine>& categoryList) {
    if (!value.empty() && value.back() == ';') value.pop_back();
    std::vector<std::string> entryCategories;
    if (!value.empty()) entryCategories = common::split(value, ';');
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
    // The key keeps its "=": "Name=Foo" splits into "Name=" and "Foo". Without "=" the key is
    // empty and matches no branch.
    std::string key = common::orEmpty(common::left(line, equals));
    std::string value = common::mid(line, equals + 1);
    DesktopEntry& entry = scan.entry;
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
    } else if (key == "Categories=") {
        entry.cat = submenuLabel(value, categoryList);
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

// The icon is the caller's argument, not e.ico.
std::string menuRecord(const DesktopEntry& e, const std::string& icon) {
    return e.cat + "^" + e.name + "^" + e.genname + "^" + e.exe + "^" + icon + "\n";
}

}  // namespace menuweave
