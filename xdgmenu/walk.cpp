#include <algorithm>
#include <span>
#include <utility>
#include <vector>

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

std::string writtenIcon(const Run& run, const std::string& value) {
    if (!run.writtenIcons) return run.format->icon(run, value);
    if (const auto known = run.writtenIcons->find(value); known != run.writtenIcons->end()) return known->second;
    return run.writtenIcons->emplace(value, run.format->icon(run, value)).first->second;
}

std::string lineItems(std::string&& text) {
    // Empty text stays empty, so a run without such items gains no blank line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return std::move(text);
}

namespace {

// The rows a directory's items make, in order: each directory and entry, and
// a separator (null) in front of one of them, a run of separators giving one.
std::vector<const menutree::Item*> rowsOf(const menutree::Directory& directory) {
    std::vector<const menutree::Item*> rows;
    bool separatorPending = false;
    for (const menutree::Item& item : directory.items) {
        switch (item.type) {
            case menutree::directoryItem:
            case menutree::entryItem:
                if (separatorPending) rows.push_back(nullptr);
                rows.push_back(&item);
                separatorPending = false;
                break;
            case menutree::separatorItem:
                separatorPending = true;
                break;
            default:  // headers and aliases write nothing
                break;
        }
    }
    return rows;
}

using Rows = std::span<const menutree::Item* const>;

// Whether a row takes a line of the menu on screen: an empty submenu writes
// nothing, and a separator shows only where the format draws one.
bool shownRow(const menutree::Item* row, bool separatorRows) {
    if (!row) return separatorRows;
    return row->type == menutree::entryItem || !row->directory->items.empty();
}

// Where a menu of more than maxItems rows shown goes on in a "More..."
// submenu: after the row that brings the shown ones to maxItems - 1; the end
// when they all fit, or when maxItems is 0.
std::size_t splitAt(Rows rows, std::size_t maxItems, bool separatorRows) {
    if (maxItems == 0) return rows.size();
    const auto shown = [&](const menutree::Item* row) { return shownRow(row, separatorRows); };
    if (static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), shown)) <= maxItems) return rows.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (shown(rows[i]) && ++kept == maxItems - 1) return i + 1;
    return rows.size();
}

// The rows that go on in the "More..." submenu: a separator that would open it is dropped.
Rows continuedRows(Rows rows, std::size_t split) {
    Rows rest = rows.subspan(split);
    while (!rest.empty() && !rest.front()) rest = rest.subspan(1);
    return rest;
}

int rowsDepth(Rows rows, bool actions, std::size_t maxItems, bool separatorRows) {
    const std::size_t split = splitAt(rows, maxItems, separatorRows);
    int deepest = 0;
    for (const menutree::Item* row : rows.first(split)) {
        if (!row) continue;
        if (row->type == menutree::directoryItem && !row->directory->items.empty())
            deepest = std::max(deepest, 1 + submenuDepth(*row->directory, actions, maxItems, separatorRows));
        else if (actions && row->type == menutree::entryItem && !row->entry.actions.empty())
            deepest = std::max(deepest, 1);
    }
    const Rows rest = continuedRows(rows, split);
    if (!rest.empty()) deepest = std::max(deepest, 1 + rowsDepth(rest, actions, maxItems, separatorRows));
    return deepest;
}

// The rows at one depth; past the run's number of rows, the rest in a last
// "More..." submenu, whose own rows are held to the same number. The menu id
// of the directory the rows are of names the submenus that continue it, with
// the number of each after the first ("Office-more", "Office-more2", ...).
void writeRows(const Run& run, const std::string& menuId, Rows rows, int depth, Output& out, int continued = 0) {
    const std::size_t split = splitAt(rows, run.maxItems, run.format->separatorRows);
    for (const menutree::Item* row : rows.first(split)) {
        if (!row)
            writeSeparator(run, depth, out);
        else if (row->type == menutree::directoryItem)
            walkDirectory(run, *row->directory, false, depth, out);
        else
            writeEntry(run, row->entry, depth, out);
    }
    const Rows rest = continuedRows(rows, split);
    if (rest.empty()) return;
    menutree::Directory more;
    more.menuId = menuId + "-more" + (continued > 0 ? std::to_string(continued + 1) : std::string());
    more.name = moreLabel;
    if (!openSubmenuLines(run, more, depth, out)) return;
    writeRows(run, menuId, rest, depth + 1, out, continued + 1);
    run.format->closeSubmenu(run, more, depth, out);
}

}  // namespace

int submenuDepth(const menutree::Directory& directory, bool actions, std::size_t maxItems, bool separatorRows) {
    return rowsDepth(rowsOf(directory), actions, maxItems, separatorRows);
}

// A separator is written only in front of a following directory or entry of the
// same directory, at that item's depth; a run of them gives one.
void walkDirectory(const Run& run, const menutree::Directory& directory, bool isRoot, int depth, Output& out) {
    const bool enclosed = !isRoot && !directory.items.empty();
    if (enclosed && !openSubmenuLines(run, directory, depth, out)) return;
    writeRows(run, directory.menuId, rowsOf(directory), enclosed ? depth + 1 : depth, out);
    if (enclosed) run.format->closeSubmenu(run, directory, depth, out);
}

}  // namespace xdgmenu
