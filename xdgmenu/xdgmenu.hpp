// The menu writers of wm-xdgmenu: the tree walk with its submenu lines, and the
// entry and separator lines, for each window manager's menu format.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "menutree.hpp"

namespace xdgmenu {

// What a run settles once: the output format, the depth of the root's items,
// and how Fluxbox icons are resolved.
struct Run {
    std::string target;  // "icewm", "openbox", "jwm", "fluxbox" or "fbpanel"
    int baseDepth = 0;
    std::function<std::string(const std::string&)> resolveIcon;
    std::string terminalPrefix = "xterm -e ";  // common::terminalPrefix(), settled once at start
};

// The menu text being built, and the Openbox menu ids written into it so far.
struct Output {
    std::string text = "\n";
    std::set<std::string> openboxIds;
};

// The menu text of a whole tree: a leading line feed, then the root's items.
std::string menuText(const Run& run, const menutree::Directory& root);

void walkDirectory(const Run& run, const menutree::Directory& directory, bool isRoot, int depth, Output& out);
void writeEntry(const Run& run, const menutree::Entry& entry, int depth, Output& out);
void writeSeparator(const Run& run, int depth, Output& out);

// fbpanel names an icon by path; a bare name is taken from its icon folder.
std::string fbpanelImage(const std::string& icon);

}  // namespace xdgmenu
