// The desktop file scanner of menuweave: the few keys of a file's main group,
// the submenu label its categories give, and the menu record they make.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace menuweave {

struct CategoryLine {
    std::string category;
    std::string label;
};

struct DesktopEntry {
    std::string name, genname, exe, ico, cat;
};

// One file's scan, fed line by line (line feed removed, nothing else).
struct DesktopScan {
    DesktopEntry entry;
    bool inMainGroup = true;
    bool needsTerminal = false;
    std::string exec;    // the main group's last Exec value, as written
    std::string folder;  // its last Path value: where the program starts
    std::string file;    // the desktop file's path, for %k; set before the scan
};

// The entry's first category that some list line names decides, and of those
// lines the first; "X-" falls off an entry category at each comparison.
std::string submenuLabel(std::string value, const std::vector<CategoryLine>& categoryList);

void scanLine(DesktopScan& scan, const std::string& line, const std::vector<CategoryLine>& categoryList);
// The entry once every line is in: the command's own field codes given the
// entry's values (%i, %c, %k) and the others removed, the terminal prefix in
// front when the file asks for a terminal, and started in the Path folder.
DesktopEntry finishScan(DesktopScan&& scan, const std::string& terminalPrefix);
// The whole scan of a file's bytes, cut into lines as they are read from the file.
DesktopEntry scanDesktopText(std::string_view bytes, const std::vector<CategoryLine>& categoryList,
                             const std::string& terminalPrefix);

// The record's line: label, name, generic name, command, icon joined by "^",
// and a line feed.
std::string menuRecord(const DesktopEntry& entry, const std::string& icon);

}  // namespace menuweave
