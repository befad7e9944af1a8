#include <string>

#include "common.hpp"
#include "xdgmenu.hpp"

namespace xdgmenu {

namespace {

// The command every format writes: the entry's own field codes given their
// values and the others removed, the run's terminal in front of a program that
// needs one, and the whole started in the entry's folder when it names one
// (unless the format writes those two in fields of its own).
std::string finishedCommand(const Run& run, const menutree::Entry& entry, const std::string& command) {
    const std::string expanded = common::expandFieldCodes(command, {entry.icon, entry.name, entry.file});
    if (run.format->launchFields) return expanded;
    return common::startIn(entry.folder, (entry.terminal ? run.terminalPrefix : std::string()) + expanded);
}

// A program with desktop actions as a submenu labelled as the program: the
// program itself first, then each action, which runs as the program does (its
// terminal and folder, and its name and icon for the field codes).
void writeActionsSubmenu(const Run& run, const menutree::Entry& entry, int depth, Output& out) {
    menutree::Directory submenu;
    submenu.menuId = entry.id;
    submenu.name = entry.name;
    submenu.icon = entry.icon;
    if (!openSubmenuLines(run, submenu, depth, out)) return;
    writeEntryLines(run, entry, finishedCommand(run, entry, entry.command), depth + 1, out);
    for (const menutree::Action& action : entry.actions) {
        menutree::Entry item;
        item.name = action.name;
        item.icon = action.icon;
        item.file = entry.file;
        item.terminal = entry.terminal;
        item.folder = entry.folder;
        writeEntryLines(run, item, finishedCommand(run, entry, action.command), depth + 1, out);
    }
    run.format->closeSubmenu(run, submenu, depth, out);
}

}  // namespace

void writeEntry(const Run& run, const menutree::Entry& entry, int depth, Output& out) {
    if (run.actions && !entry.actions.empty()) {
        writeActionsSubmenu(run, entry, depth, out);
        return;
    }
    writeEntryLines(run, entry, finishedCommand(run, entry, entry.command), depth, out);
}

void writeSeparator(const Run& run, int depth, Output& out) { run.format->separator(run, depth, out); }

}  // namespace xdgmenu
