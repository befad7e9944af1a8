/*
 * Turns the command line into an Options value and builds the option lines of the help text.
 * parseOptions walks the words once: it looks an option up in the table, settles its value, and
 * hands both to apply, which sets the matching field or returns a message. Words that are not
 * options are gathered on the way and read only after the loop, which is why they may stand before
 * or after the options. The first error ends the parse, and the caller learns of it through the
 * error field.
 */
#include "options.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "common.hpp"

namespace xdgmenu {

namespace {

enum class Takes { nothing, value };

// The views point at string literals, so a row can be copied or pointed to for the whole run.
// valueName is empty for an option that takes nothing.
struct OptionRow {
    std::string_view longName;
    char shortName;  // 0: none
    Takes takes;
    std::string_view valueName;
    std::string_view help;
};

// The one table: parsing and --help read it.
constexpr OptionRow optionRows[] = {
    {"pipe", 0, Takes::nothing, "", "write the window manager's dynamic (pipe) menu (those marked *)"},
    {"output", 'o', Takes::value, "FILE", "write the menu to FILE (safely; left alone when unchanged)"},
    {"no-cache", 0, Takes::nothing, "", "build the menu afresh, neither reading nor writing the cache"},
    {"watch", 0, Takes::nothing, "", "with -o: stay, and rewrite FILE whenever the menu changes"},
    {"on-change", 0, Takes::value, "CMD", "with --watch: run CMD through /bin/sh after FILE changed"},
    {"icon-theme", 0, Takes::value, "NAME", "look icons up in theme NAME (default: GTK's, or Adwaita)"},
    {"icon-size", 0, Takes::value, "N", "ask the icon theme for N-pixel icons (default: per format)"},
    {"max-items", 0, Takes::value, "N", "at most N rows a menu, the rest in \"More...\" (0: any)"},
    {"actions", 0, Takes::nothing, "", "give a program with desktop actions a submenu of them"},
    {"exclude", 0, Takes::value, "GLOB", "leave out entries whose desktop-file id matches GLOB"},
    {"prepend", 0, Takes::value, "FILE", "put FILE's items, in the menu's own syntax, first"},
    {"append", 0, Takes::value, "FILE", "put FILE's items, in the menu's own syntax, last"},
    {"desktop", 0, Takes::value, "NAME", "judge OnlyShowIn/NotShowIn for NAME, not XDG_CURRENT_DESKTOP"},
    {"once", 0, Takes::nothing, "", "show each program only at its first place in the menu"},
    {"only-xdg-data-dirs", 0, Takes::nothing, "", "read XDG_DATA_DIRS as set, without Flatpak's and Snap's"},
    {"why", 0, Takes::nothing, "", "tell where each desktop file (or each ID named) is, or why not"},
    {"help", 'h', Takes::nothing, "", "show this help"},
    {"version", 0, Takes::nothing, "", "show the version"},
};

// Only the full name matches: an abbreviation such as "out" gives null, which the caller turns
// into an unknown option. The pointer leads into the static table, so it stays valid.
const OptionRow* findLong(std::string_view name) {
    for (const OptionRow& row : optionRows)
        if (row.longName == name) return &row;
    return nullptr;
}

// The test for 0 keeps rows without a short name from ever matching.
const OptionRow* findShort(char name) {
    for (const OptionRow& row : optionRows)
        if (row.shortName != 0 && row.shortName == name) return &row;
    return nullptr;
}

// Sets the option's field; a value that is not what the option takes gives a message.
std::string apply(const OptionRow& row, const std::string& value, Options& options) {
    // The names here must agree with the table: a row added there without a branch here would be
    // accepted and do nothing. Given twice, a single-valued option keeps its last value, while
    // exclude, prepend and append collect theirs in order.
    const std::string_view name = row.longName;
    if (name == "pipe") options.pipe = true;
    else if (name == "output") options.output = value;
    else if (name == "no-cache") options.noCache = true;
    else if (name == "watch") options.watch = true;
    else if (name == "on-change") options.onChange = value;
    else if (name == "icon-theme") options.iconTheme = value;
    else if (name == "icon-size") {
        int size = 0;
        const char* end = value.data() + value.size();
        auto [stop, failure] = std::from_chars(value.data(), end, size);
        // from_chars fails on an empty value and on one too big for an int, and stops at the first
        // character that is no digit: "48px" gives 48 with stop at the "p", so comparing stop with
        // end refuses it.
        if (failure != std::errc() || stop != end || size < 1 || size > 4096)
            return "--icon-size takes a size in pixels from 1 to 4096, not '" + value + "'";
        options.iconSize = size;
    } else if (name == "max-items") {
        long number = 0;
        const char* end = value.data() + value.size();
        auto [stop, failure] = std::from_chars(value.data(), end, number);
        // one row and "More..." would hold no row at all
        if (failure != std::errc() || stop != end || number < 0 || number == 1 || number > 100000)
            return "--max-items takes 0 (never split) or a number of rows from 2 to 100000, not '" + value + "'";
        // An explicit 0 is stored as such and stays distinct from the default -1, which means each
        // format's own number.
        options.maxItems = number;
    } else if (name == "actions") options.actions = true;
    else if (name == "exclude") options.excludes.push_back(value);
    else if (name == "prepend") options.prepend.push_back(value);
    else if (name == "append") options.append.push_back(value);
    else if (name == "desktop") options.desktop = value;
    else if (name == "once") options.once = true;
    else if (name == "only-xdg-data-dirs") options.onlyXdgDataDirs = true;
    else if (name == "why") options.why = true;
    else if (name == "help") options.help = true;
    else if (name == "version") options.version = true;
    return {};
}

// Starts from fresh Options, so nothing parsed before the error reaches the caller.
Options failed(std::string message) {
    Options options;
    options.error = std::move(message);
    return options;
}

}  // namespace

Options parseOptions(int argc, const char* const* argv) {
    Options options;
    // The program's name takes place 0, so that the first plain word lands at index 1 below, even
    // when argc is 0.
    std::vector<const char*> plainWords{argc > 0 ? argv[0] : "wm-xdgmenu"};
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // A lone "-" is shorter than two characters and so counts as a plain word, as does
        // everything after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            plainWords.push_back(argv[i]);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRow* row = nullptr;
        std::string_view shown = word;
        // Being optional, it tells "--output=" (a value that is empty) from "--output" (no value
        // yet, so the next word is taken).
        std::optional<std::string> attached;  // --name=VALUE
        if (word.starts_with("--")) {
            std::string_view name = word.substr(2);
            if (std::size_t equals = name.find('='); equals != std::string_view::npos) {
                attached = std::string(name.substr(equals + 1));
                name = name.substr(0, equals);
                // For "--output=menu" the "=" is at 6 in name, so shown is the first 8 characters
                // of word, "--output", and messages leave the value out.
                shown = word.substr(0, equals + 2);
            }
            row = findLong(name);
        } else {
            // -oFILE: the rest of the word is the value of a short option that takes one.
            row = findShort(word[1]);
            if (row && word.size() > 2) {
                if (row->takes == Takes::value) {
                    attached = std::string(word.substr(2));
                    shown = word.substr(0, 2);
                } else {
                    // Short options cannot be bundled: "-hx" is reported whole as unknown.
                    row = nullptr;
                }
            }
        }
        if (!row) return failed("unknown option " + std::string(shown));
        std::string value;
        if (row->takes == Takes::value) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < argc) {
                // The next word is taken whatever it looks like, even one starting with "-", and
                // advancing i keeps the loop from reading it again as an option.
                value = argv[++i];
            } else {
                return failed("option " + std::string(shown) + " needs a value (" + std::string(row->valueName) +
                              ")");
            }
        } else if (attached) {
            return failed("option " + std::string(shown) + " takes no value");
        }
        if (std::string message = apply(*row, value, options); !message.empty()) return failed(message);
    }
    // Asking for help or the version skips the checks on combinations, but an unknown option or a
    // bad value has already failed in the loop.
    const bool runs = !options.help && !options.version;
    if (runs && options.watch && options.output.empty()) return failed("--watch needs -o FILE, the file it keeps up to date");
    if (runs && !options.onChange.empty() && !options.watch) return failed("--on-change needs --watch");
    if (runs && options.why && !options.output.empty()) return failed("--why writes to standard output, not to -o FILE");
    const std::vector<std::string> words =
        common::splitArgumentLine(common::argumentLine(static_cast<int>(plainWords.size()), plainWords.data()));
    // This returns before the window manager's name is read, so windowManager stays empty and
    // noSvg false. With no ids named, whyIds stays empty, which stands for all.
    if (options.why) {
        // The words are the ids asked about; no window manager is needed.
        if (words.size() >= 2) options.whyIds.assign(words.begin() + 1, words.end());
        return options;
    }
    if (words.size() >= 2) options.windowManager = words[1];
    // Counts the program's name too: exactly one word after the window manager's sets it, and two
    // or more leave it false.
    options.noSvg = words.size() == 3;
    if (options.noSvg) options.noSvgWord = words[2];
    return options;
}

std::string optionsHelp() {
    std::string text;
    for (const OptionRow& row : optionRows) {
        // The help starts at column 26. "  -o, --output FILE" is 19 characters and gets 7 spaces,
        // while "--only-xdg-data-dirs" with its indent is exactly 26, leaving no gap, so its help
        // moves to the next line.
        std::string line = "  ";
        line += row.shortName ? std::string("-") + row.shortName + ", " : std::string("    ");
        line += "--" + std::string(row.longName);
        if (row.takes == Takes::value) line += " " + std::string(row.valueName);
        // A name too long for its column puts the help on a line of its own.
        line += line.size() < 26 ? common::spaces(26 - static_cast<long>(line.size())) : "\n" + common::spaces(26);
        text += line + std::string(row.help) + "\n";
    }
    return text;
}

}  // namespace xdgmenu
