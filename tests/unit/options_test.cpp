/*
 * Checks how the words of a command line become the settings of one run, without starting the
 * program. The tests hand a list of words to parse, which puts a program name in front and calls
 * parseOptions, and then compare fields of the Options that comes back. A bad command line is
 * reported as text in the error field, so several tests first expect that text to be empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "options.hpp"

namespace {

// parseOptions gets what main gets, so element 0 has to be a program name; without it a test's
// first word would take that place. The size is read after the insert: {"jwm"} is passed with a
// count of 2. The list is a copy, so the caller's row stays as written.
xdgmenu::Options parse(std::vector<const char*> argv) {
    argv.insert(argv.begin(), "wm-xdgmenu");
    return xdgmenu::parseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

// One further word without a blank in it, after the window manager's name, sets noSvg: "fluxbox x"
// gives true, "fluxbox x y" gives false. Options and their values do not count as words, while
// "--" turns a following "-x" into one.
TEST(Options, StandBeforeOrAfterTheName) {
    struct Case {
        std::vector<const char*> argv;
        std::string windowManager;
        bool pipe;
        bool noSvg;
        std::string output;
    };
    const Case cases[] = {
        {{"openbox"}, "openbox", false, false, ""},
        {{"--pipe", "openbox"}, "openbox", true, false, ""},
        {{"openbox", "--pipe"}, "openbox", true, false, ""},
        {{"--pipe", "--pipe", "openbox", "x"}, "openbox", true, true, ""},
        {{"fluxbox", "x", "-o", "F"}, "fluxbox", false, true, "F"},
        {{"-o", "F", "fluxbox"}, "fluxbox", false, false, "F"},
        {{"--output=F", "fluxbox"}, "fluxbox", false, false, "F"},
        {{"-oF", "fluxbox"}, "fluxbox", false, false, "F"},
        {{"fluxbox", "-o-x", "x"}, "fluxbox", false, true, "-x"},
        {{"--output", "--pipe", "jwm"}, "jwm", false, false, "--pipe"},  // a value is taken as it is
        {{"--", "--pipe"}, "--pipe", false, false, ""},
        {{"jwm", "--", "-x"}, "jwm", false, true, ""},
        {{"jwm", "-"}, "jwm", false, true, ""},
        {{"fluxbox", "a b"}, "fluxbox", false, false, ""},  // two more words, as the argument line cuts it
        {{"fluxbox", "x", "y"}, "fluxbox", false, false, ""},
        {{}, "", false, false, ""},
    };
    for (const Case& c : cases) {
        const xdgmenu::Options o = parse(c.argv);
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.windowManager, c.windowManager);
        EXPECT_EQ(o.pipe, c.pipe);
        EXPECT_EQ(o.noSvg, c.noSvg) << c.windowManager;
        EXPECT_EQ(o.output, c.output);
    }
}

TEST(Options, ValuesAndRepeats) {
    // The window manager's name is the one plain word among many option values, so noSvg must stay
    // false. Reading goes on after -h, or --version would be missed.
    const xdgmenu::Options o = parse({"--exclude", "a*", "jwm", "--exclude=*b", "--icon-size=24", "--icon-theme",
                                      "Papirus", "--prepend", "p", "--append", "a", "--actions", "--no-cache",
                                      "--watch", "--on-change", "jwm -reload", "-o", "F", "-h", "--version"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.excludes, (std::vector<std::string>{"a*", "*b"}));
    EXPECT_EQ(o.iconSize, 24);
    EXPECT_EQ(o.iconTheme, "Papirus");
    EXPECT_EQ(o.prepend, std::vector<std::string>{"p"});
    EXPECT_EQ(o.append, std::vector<std::string>{"a"});
    EXPECT_TRUE(o.actions && o.noCache && o.watch && o.help && o.version);
    EXPECT_EQ(o.onChange, "jwm -reload");
    EXPECT_FALSE(o.noSvg);
}

// An absent --desktop and an empty one must stay apart: nullopt against an empty string. Given
// twice, the later value wins, so LXDE and then XFCE gives XFCE.
TEST(Options, DesktopNotGivenIsNotEmpty) {
    const std::pair<std::vector<const char*>, std::optional<std::string>> cases[] = {
        {{"jwm"}, std::nullopt},
        {{"--desktop=", "jwm"}, ""},
        {{"--desktop", "KDE:GNOME", "jwm"}, "KDE:GNOME"},
        {{"--desktop=LXDE", "jwm", "--desktop", "XFCE"}, "XFCE"},
    };
    for (const auto& [argv, desktop] : cases) EXPECT_EQ(parse(argv).desktop, desktop);
    EXPECT_FALSE(parse({"jwm"}).once);
    EXPECT_TRUE(parse({"jwm", "--once"}).once);
}

// With --why every word is an id asked about, a window manager's name too.
TEST(Options, WhyTakesTheWordsAsIds) {
    const xdgmenu::Options o = parse({"vlc", "--why", "--only-xdg-data-dirs", "gimp.desktop", "jwm"});
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.why && o.onlyXdgDataDirs);
    EXPECT_EQ(o.whyIds, (std::vector<std::string>{"vlc", "gimp.desktop", "jwm"}));
    EXPECT_EQ(o.windowManager, "");
    EXPECT_TRUE(parse({"--why"}).whyIds.empty());
}

// Short options are not taken apart letter by letter: -ho is one unknown option, not -h followed
// by -o.
TEST(Options, ErrorsNameTheOption) {
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--bogus", "jwm"}, "unknown option --bogus"},
        {{"jwm", "-x"}, "unknown option -x"},
        {{"jwm", "-ho"}, "unknown option -ho"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"jwm", "-o"}, "option -o needs a value (FILE)"},
        {{"jwm", "--exclude"}, "option --exclude needs a value (GLOB)"},
        {{"--pipe=yes", "jwm"}, "option --pipe takes no value"},
        {{"--icon-size", "0", "jwm"}, "--icon-size takes a size in pixels from 1 to 4096, not '0'"},
        {{"--watch", "jwm"}, "--watch needs -o FILE, the file it keeps up to date"},
        {{"-o", "F", "--on-change", "true", "jwm"}, "--on-change needs --watch"},
        {{"--icon-size=24px", "jwm"}, "--icon-size takes a size in pixels from 1 to 4096, not '24px'"},
        {{"--why", "-o", "F"}, "--why writes to standard output, not to -o FILE"},
    };
    for (const auto& [argv, message] : cases) {
        const xdgmenu::Options o = parse(argv);
        EXPECT_EQ(o.error, message);
        // A result with an error names no window manager, even where the name stood before the bad
        // option, as in "jwm -x".
        EXPECT_EQ(o.windowManager, "");
    }
}
