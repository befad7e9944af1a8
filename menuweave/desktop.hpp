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

// One file's scan, fed line by line (line feed removed, nothing else); every
// value it takes is read as a key file means it.
struct DesktopScan {
    DesktopEntry entry;
    bool inMainGroup = true;
    bool needsTerminal = false;
    std::string exec;    // the main group's last Exec value, as written
    std::string folder;  // its last Path value: where the program starts
    std::string file;    // the desktop file's path, for %k; set before the scan
};

// A value as a key file means it: \s \n \t \r and \\ give a space, a line feed,
// a tab, a return and one backslash; any other backslash stays with the byte
// after it, and one at the very end is dropped.
std::string keyFileString(std::string_view value);
// A list value ("A;B;"): cut at each ";" that no backslash escapes, each piece
// read as above with "\;" a ";" inside it; one final ";" ends the list rather
// than making an empty piece, and an empty value is no list.
std::vector<std::string> keyFileList(std::string_view value);

// The entry's first category that some list line names decides, and of those
// lines the first; "X-" falls off an entry category at each comparison.
std::string submenuLabel(std::vector<std::string> entryCategories, const std::vector<CategoryLine>& categoryList);

void scanLine(DesktopScan& scan, const std::string& line, const std::vector<CategoryLine>& categoryList);
// The entry once every line is in: the command's own field codes given the
// entry's values (%i, %c, %k) and the others removed, the terminal prefix in
// front when the file asks for a terminal, and started in the Path folder.
DesktopEntry finishScan(DesktopScan&& scan, const std::string& terminalPrefix);
// The whole scan of a file's bytes, cut into lines as they are read from the file.
DesktopEntry scanDesktopText(std::string_view bytes, const std::vector<CategoryLine>& categoryList,
                             const std::string& terminalPrefix);

// The record: label, name, generic name, command, icon joined by "^". A value
// may hold a line feed (the file's \n), so records are kept apart, not as lines.
std::string menuRecord(const DesktopEntry& entry, const std::string& icon);

}  // namespace menuweave
