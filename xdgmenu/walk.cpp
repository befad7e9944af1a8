#include <algorithm>
#include <utility>

#include "xdgmenu.hpp"

namespace xdgmenu {

std::string menuText(const Run& run, const menutree::Directory& root) {
    Output out;
    out.text = run.prepended;
    walkDirectory(run, root, true, run.baseDepth, out);
    out.text += run.appended;
    return run.format->frame(run, std::move(out.text)) + out.definitions;
}

std::string emptyMenuText(const Run& run) { return run.format->frame(run, run.prepended + run.appended); }

std::string noticeMenuText(const Run& run, const std::string& notice) {
    Output out;
    out.text = run.prepended;
    run.format->noticeItem(run, notice, run.baseDepth, out);
    out.text += run.appended;
    return run.format->frame(run, std::move(out.text)) + out.definitions;
}

std::string lineItems(std::string&& text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    return std::move(text);
}

int submenuDepth(const menutree::Directory& directory, bool actions) {
    int deepest = 0;
    for (const menutree::Item& item : directory.items) {
        if (item.type == menutree::directoryItem && !item.directory->items.empty())
            deepest = std::max(deepest, 1 + submenuDepth(*item.directory, actions));
        else if (actions && item.type == menutree::entryItem && !item.entry.actions.empty())
            deepest = std::max(deepest, 1);
    }
    return deepest;
}

// A separator is written only in front of a following directory or entry of the
// same directory, at that item's depth; a run of them gives one.
void walkDirectory(const Run& run, const menutree::Directory& directory, bool isRoot, int depth, Output& out) {
    const bool enclosed = !isRoot && !directory.items.empty();
    if (enclosed && !openSubmenuLines(run, directory, depth, out)) return;
    const int itemDepth = enclosed ? depth + 1 : depth;
    bool separatorPending = false;
    for (const menutree::Item& item : directory.items) {
        switch (item.type) {
            case menutree::directoryItem:
                if (separatorPending) writeSeparator(run, itemDepth, out);
                walkDirectory(run, *item.directory, false, itemDepth, out);
                separatorPending = false;
                break;
            case menutree::entryItem:
                if (separatorPending) writeSeparator(run, itemDepth, out);
                writeEntry(run, item.entry, itemDepth, out);
                separatorPending = false;
                break;
            case menutree::separatorItem:
                separatorPending = true;
                break;
            default:  // headers and aliases write nothing
                break;
        }
    }
    if (enclosed) run.format->closeSubmenu(run, directory, depth, out);
}

}  // namespace xdgmenu
