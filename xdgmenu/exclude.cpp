/*
 * Prunes a menu tree in place. leaveOut and leaveOutRepeats differ only in the test they hand to
 * leaveOutFrom, which asks isGone about each item. For a submenu isGone calls leaveOutFrom again,
 * so the tree is handled depth first and an emptied submenu can empty its parent in turn.
 */
#include "exclude.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace xdgmenu {

namespace {

// True for an entry to take out; asked once for each entry, in menu order.
using Goes = std::function<bool(const menutree::Entry&)>;

bool matchesAny(const std::string& id, const std::vector<std::string>& globs) {
    return std::any_of(globs.begin(), globs.end(), [&](const std::string& glob) { return excludes(glob, id); });
}

bool isShown(const menutree::Item& item) {
    return item.type == menutree::entryItem || item.type == menutree::directoryItem;
}

bool isGone(menutree::Item& item, const Goes& goes);

// True when the directory lost an item.
bool leaveOutFrom(menutree::Directory& directory, const Goes& goes) {
    std::vector<bool> gone;
    // All answers are gathered before anything moves: a test may remember earlier entries, so it
    // runs once per entry, in order.
    for (menutree::Item& item : directory.items) gone.push_back(isGone(item, goes));
    if (std::find(gone.begin(), gone.end(), true) == gone.end()) return false;
    std::vector<menutree::Item> kept;
    bool lost = false, shownKept = false;
    for (std::size_t i = 0; i < directory.items.size(); ++i) {
        menutree::Item& item = directory.items[i];
        lost = lost || gone[i];
        // With entry A, a separator and entry B, where A goes, the separator is reached with lost
        // true and shownKept false, so only B stays.
        if (gone[i] || (lost && !shownKept && item.type == menutree::separatorItem)) continue;
        shownKept = shownKept || isShown(item);
        kept.push_back(std::move(item));
    }
    directory.items = std::move(kept);
    return true;
}

// An entry that goes, or a submenu that lost items and has none to show.
bool isGone(menutree::Item& item, const Goes& goes) {
    if (item.type == menutree::entryItem) return goes(item.entry);
    if (item.type != menutree::directoryItem || !leaveOutFrom(*item.directory, goes)) return false;
    const std::vector<menutree::Item>& left = item.directory->items;
    return std::none_of(left.begin(), left.end(), isShown);
}

}  // namespace

// Flags of 0 let * match a slash or a leading dot too.
bool excludes(const std::string& glob, const std::string& id) { return ::fnmatch(glob.c_str(), id.c_str(), 0) == 0; }

void leaveOut(menutree::Directory& directory, const std::vector<std::string>& globs) {
    if (!globs.empty())
        leaveOutFrom(directory, [&](const menutree::Entry& entry) { return matchesAny(entry.id, globs); });
}

void leaveOutRepeats(menutree::Directory& directory) {
    std::unordered_set<std::string> shown;
    // insert reports false for an id already in the set, so the first entry stays; entries without
    // an id never count as repeats.
    leaveOutFrom(directory,
                 [&](const menutree::Entry& entry) { return !entry.id.empty() && !shown.insert(entry.id).second; });
}

}  // namespace xdgmenu
