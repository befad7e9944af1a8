// --why: for each desktop file of the data folders, where the menu shows it,
// or the one reason it does not.
#pragma once

#include <string>
#include <vector>

#include "menutree.hpp"

namespace xdgmenu {

// An exclude glob and where it was given ("--exclude", or "FILE:LINE").
struct Exclusion {
    std::string glob;
    std::string source;
};

// One line "ID<TAB>WORD<TAB>DETAIL" for each desktop file under the
// applications folders of dataFolders (in their order; within a folder by
// id), or for those whose id is in ids (an id may leave out ".desktop");
// root is the menu the library built (none: it built no root). A word is
// taken from the first that holds:
//   shown / excluded   the library put the file in the menu: one line per
//                      place, DETAIL its submenu path ("Accessories/Editors",
//                      empty at the top); excluded when a glob takes its id
//   shadowed           the file of the same id that the menu uses instead
//   invalid            a file the library does not load: what is wrong
//   no-program         TryExec, then Exec's program, not found
//   hidden, no-display Hidden=true, NoDisplay=true
//   only-show-in, not-show-in   the list, and the desktops judged
//   no-submenu         none of the menu's rules takes it: its Categories
// The ids asked for that no file has are told in `unknown`, one line each.
std::string whyLines(const std::vector<std::string>& dataFolders, const menutree::Directory* root,
                     const std::vector<Exclusion>& exclusions, const std::vector<std::string>& ids,
                     std::string& unknown);

}  // namespace xdgmenu
