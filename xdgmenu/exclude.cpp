#include "exclude.hpp"

#include <fnmatch.h>

#include <algorithm>

namespace xdgmenu {

namespace {

bool matchesAny(const std::string& id, const std::vector<std::string>& globs) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const std::string& glob) { return ::fnmatch(glob.c_str(), id.c_str(), 0) == 0; });
}

bool isShown(const menutree::Item& item) {
    return item.type == menutree::entryItem || item.type == menutree::directoryItem;
}

// True when the directory lost an item.
bool leaveOutFrom(menutree::Directory& directory, const std::vector<std::string>& globs) {
    std::vector<menutree::Item> kept;
    bool lost = false;
    bool shownKept = false;
    for (menutree::Item& item : directory.items) {
        bool gone = false;
        if (item.type == menutree::entryItem) {
            gone = matchesAny(item.entry.id, globs);
        } else if (item.type == menutree::directoryItem && leaveOutFrom(*item.directory, globs)) {
            const std::vector<menutree::Item>& left = item.directory->items;
            gone = std::none_of(left.begin(), left.end(), isShown);
        }
        if (gone) {
            lost = true;
        } else if (!(lost && !shownKept && item.type == menutree::separatorItem)) {
            shownKept = shownKept || isShown(item);
            kept.push_back(std::move(item));
        }
    }
    if (lost) directory.items = std::move(kept);
    return lost;
}

}  // namespace

void leaveOut(menutree::Directory& directory, const std::vector<std::string>& globs) {
    if (!globs.empty()) leaveOutFrom(directory, globs);
}

}  // namespace xdgmenu
