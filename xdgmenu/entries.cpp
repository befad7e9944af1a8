#include "common.hpp"
#include "xdgmenu.hpp"

namespace xdgmenu {

// The command every format writes: field codes removed, and the run's terminal
// in front of a program that needs one.
void writeEntry(const Run& run, const menutree::Entry& entry, int depth, Output& out) {
    const std::string command =
        (entry.terminal ? run.terminalPrefix : std::string()) + common::removeFieldCodes(entry.command);
    writeEntryLines(run, entry, command, depth, out);
}

void writeSeparator(const Run& run, int depth, Output& out) { run.format->separator(run, depth, out); }

}  // namespace xdgmenu
