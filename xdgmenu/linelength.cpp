// Menu lines no longer than the window manager's reader takes: a reader that
// reads a file in lines of a fixed size takes the rest of a longer line as a
// line of its own (fvwm runs it as a command while it reads the menu).
// What can be shortened without a change of meaning is; an entry that still
// does not fit is left out.
#include <cstdio>
#include <string>

#include "common.hpp"
#include "formats/formats.hpp"
#include "xdgmenu.hpp"

namespace xdgmenu {

namespace {

constexpr std::string_view ellipsis = "\xe2\x80\xa6";

// The bytes of the longest line that text holds from `from` on, the part of
// its line in front of `from` counted.
std::size_t longestLine(const std::string& text, std::size_t from) {
    const std::size_t previous = from == 0 ? std::string::npos : text.rfind('\n', from - 1);
    std::size_t start = previous == std::string::npos ? 0 : previous + 1;
    std::size_t longest = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// The bytes by which a text's lines from `from` on pass the format's limit (0: they fit).
std::size_t overLimit(const Run& run, const std::string& text, std::size_t from) {
    const std::size_t limit = run.format->maxLine;
    if (limit == 0) return 0;
    const std::size_t longest = longestLine(text, from);
    return longest > limit ? longest - limit : 0;
}

// A label cut to at most `keep` bytes, at a character's start, with an ellipsis.
std::string cutLabel(const std::string& name, std::size_t keep) {
    if (keep >= name.size()) return name;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xc0) == 0x80) --keep;
    return name.substr(0, keep) + std::string(ellipsis);
}

// Writes with one way of shortening after another, each attempt taken back
// when a line is still too long; `attempt` writes and says by how much its
// lines pass the limit, `undo` takes its text back. The item as it is has been
// written already, `over` past the limit. The label goes last, a piece at a
// time. False when nothing fits.
template <typename Item, typename Attempt, typename Undo>
bool writeShortened(std::size_t over, Item item, std::string& label, Attempt attempt, Undo undo) {
    if (over == 0) return true;
    const std::string name = label;
    for (int step = 0; step < 2; ++step) {
        undo();
        over = attempt(item, step + 1);
        if (over == 0) return true;
    }
    // The escapes may make a label longer than its bytes: cut again by what
    // is still over, until it fits or nothing of the label is left.
    std::size_t keep = name.size();
    while (keep > 0) {
        keep = keep > over + ellipsis.size() ? keep - over - ellipsis.size() : 0;
        label = cutLabel(name, keep);
        undo();
        over = attempt(item, 2);
        if (over == 0) return true;
    }
    undo();
    return false;
}

}  // namespace

// The run keeps what it tells the user with its output (a run from the cache
// tells it again); without a keeper it goes to standard error at once.
void tell(const Run& run, const std::string& what) {
    const std::string line = "wm-xdgmenu: " + what + "\n";
    if (run.note) {
        run.note(line);
    } else {
        std::fflush(stdout);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void writeEntryLines(const Run& run, const menutree::Entry& entry, const std::string& command, int depth, Output& out) {
    const std::size_t mark = out.text.size();
    // Most entries fit as they are, and need no copy to shorten.
    run.format->entry(run, entry, command, depth, out);
    const std::size_t over = overLimit(run, out.text, mark);
    if (over == 0) return;
    menutree::Entry shortened = entry;
    std::string written = command;
    // 0: as it is; 1: without blanks outside quotes that change no word,
    // and without indentation; 2: without its icon as well
    const auto attempt = [&](menutree::Entry& e, int step) {
        if (step >= 1) written = common::squeezeShellBlanks(command);
        if (step >= 2) e.icon.clear();
        run.format->entry(run, e, written, step >= 1 ? 0 : depth, out);
        return overLimit(run, out.text, mark);
    };
    const auto undo = [&] { out.text.resize(mark); };
    std::string& label = shortened.name;
    if (writeShortened<menutree::Entry&>(over, shortened, label, attempt, undo)) return;
    tell(run, entry.file + ": left out: its menu line would be longer than the " +
                  std::to_string(run.format->maxLine) + " bytes " + std::string(run.format->name) + " reads");
}

bool openSubmenuLines(const Run& run, const menutree::Directory& directory, int depth, Output& out) {
    const std::size_t mark = out.text.size();
    const std::size_t unfinished = out.unfinished.size();
    menutree::Directory shortened;
    shortened.menuId = directory.menuId;
    shortened.name = directory.name;
    shortened.icon = directory.icon;
    // A format that writes a submenu as a definition of its own has put the
    // text so far aside, and begun the definition.
    const auto attempt = [&](menutree::Directory& d, int step) {
        if (step >= 2) d.icon.clear();
        run.format->openSubmenu(run, d, step >= 1 ? 0 : depth, out);
        if (out.unfinished.size() == unfinished) return overLimit(run, out.text, mark);
        return std::max(overLimit(run, out.unfinished.back(), mark), overLimit(run, out.text, 0));
    };
    const auto undo = [&] {
        if (out.unfinished.size() != unfinished) {
            out.text = std::move(out.unfinished.back());
            out.unfinished.pop_back();
        }
        out.text.resize(mark);
    };
    std::string& label = shortened.name;
    if (writeShortened<menutree::Directory&>(attempt(shortened, 0), shortened, label, attempt, undo)) return true;
    tell(run, "menu " + directory.menuId + ": left out: its menu line would be longer than the " +
                  std::to_string(run.format->maxLine) + " bytes " + std::string(run.format->name) + " reads");
    return false;
}

}  // namespace xdgmenu
