// Entries left out of the menu by their desktop-file ids (--exclude and the
// exclude file, and --once).
#pragma once

#include <string>
#include <vector>

#include "menutree.hpp"

namespace xdgmenu {

// Takes out every entry whose desktop-file id matches one of the shell globs,
// and every submenu that is left without entries or submenus by that; a
// separator that then comes first in its submenu goes too, as the menu library
// leaves none there. Submenus that lose nothing stay as they are.
void leaveOut(menutree::Directory& directory, const std::vector<std::string>& globs);

// Takes out every entry whose desktop-file id came before, in the order the
// menu is written (depth first), the same way.
void leaveOutRepeats(menutree::Directory& directory);
// Whether the shell glob takes the desktop-file id.
bool excludes(const std::string& glob, const std::string& id);

}  // namespace xdgmenu
