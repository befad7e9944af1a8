// The user's own settings of a menu: entries left out, items of their own
// before and after, and desktop actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exclude.hpp"
#include "formats/formats.hpp"
#include "userfiles.hpp"
#include "menuitems.hpp"
#include "xdgmenu.hpp"

using menutree::Directory;
using menutree::Item;
using menuitems::directory;
using menuitems::items;
using menuitems::plain;

namespace {

// The id gets the ".desktop" ending because globs and repeats are matched on ids, while the menu
// text shows the bare name. The command has no field codes, so it comes out unchanged.
Item entry(const std::string& id) {
    Item item;
    item.type = menutree::entryItem;
    item.entry.id = id + ".desktop";
    item.entry.name = id;
    item.entry.command = id;
    return item;
}



// The indentation starts at the format's own base depth, as the expected texts are whole menus.
// Both icon functions answer without looking at the disk, so the result does not depend on the
// icon themes installed.
xdgmenu::Run runFor(const std::string& target) {
    xdgmenu::Run run;
    run.format = xdgmenu::formatNamed(target);
    run.baseDepth = run.format->baseDepth;
    run.resolveIcon = [](const std::string& icon) { return icon; };
    run.iconFile = [](const std::string&, int, xdgmenu::IconKinds) { return std::string(); };
    return run;
}

std::string icewm(const Directory& root) { return xdgmenu::menuText(runFor("icewm"), root); }

const int S = menutree::separatorItem;

}  // namespace

// The glob "vlc-open*.desktop" must leave "vlc" alone. "savers" loses both its entries and goes
// with its separator; "kept" loses its first entry and then the two separators that would now open
// it. "seps" holds no entry that could match, so it stays although nothing but a separator is in
// it.
TEST(LeaveOut, MatchingEntriesGoAndSubmenusLeftEmptyWithThem) {
    Directory root;
    root.items = items(entry("vlc-open-file"), plain(S), entry("vlc"),
                       directory("savers", items(entry("xscreensaver"), plain(S), entry("my-screensaver"))),
                       directory("kept", items(entry("vlc-open-disc"), plain(S), plain(S), entry("player"))),
                       directory("seps", items(plain(S))));
    xdgmenu::leaveOut(root, {"vlc-open*.desktop", "*screensaver*"});
    // a separator that came first goes; a submenu that lost nothing stays as it was
    EXPECT_EQ(icewm(root),
              "\nprog \"vlc\" \"\" vlc\nmenu \"kept\" - {\n    prog \"player\" \"\" player\n}\n"
              "menu \"seps\" - {\n}\n\n");
}

// The first separator and the submenu "d" are things that leaveOut takes away after a match, so
// this shows that the tidying happens just where an entry was removed.
TEST(LeaveOut, NoGlobsOrNoMatchChangeNothing) {
    const auto tree = [] {
        Directory root;
        root.items = items(plain(S), entry("a"), directory("d", items(plain(S))));
        return root;
    };
    const std::string before = icewm(tree());
    for (const std::vector<std::string>& globs : {std::vector<std::string>{}, std::vector<std::string>{"b*"}}) {
        // leaveOut changes the tree in place, so each list of globs needs a fresh one.
        Directory root = tree();
        xdgmenu::leaveOut(root, globs);
        EXPECT_EQ(icewm(root), before);
    }
}

// A submenu is walked to its end before the item after it. So "x" stays in A1, inside A, and goes
// from B and C; "z" stays in B and goes from the root, although the root is the outer level. The
// second "w" shows that repeats within one list go too.
TEST(LeaveOutRepeats, EachIdStaysAtItsFirstPlaceDepthFirst) {
    Directory root;
    root.items = items(directory("A", items(directory("A1", items(entry("x"))), entry("y"))), plain(S),
                       directory("B", items(entry("x"), plain(S), entry("z"))), plain(S),
                       directory("C", items(entry("y"), entry("x"))), plain(S), entry("z"), entry("w"), entry("w"));
    xdgmenu::leaveOutRepeats(root);
    // B loses its first item and the separator after it; C is left empty and
    // goes, and of the two separators around it one is written
    EXPECT_EQ(icewm(root),
              "\nmenu \"A\" - {\n    menu \"A1\" - {\n        prog \"x\" \"\" x\n    }\n    prog \"y\" \"\" y\n}\n"
              "separator\nmenu \"B\" - {\n    prog \"z\" \"\" z\n}\nseparator\nprog \"w\" \"\" w\n\n");
}

TEST(UserFiles, ExcludeGlobsOneALineWithoutCommentsAndBlanks) {
    EXPECT_EQ(xdgmenu::excludeGlobs("# media\nvlc-open*.desktop\n\n  *screensaver*\t\r\n   # indented\n \nlast"),
              (std::vector<xdgmenu::ExcludeGlob>{{"vlc-open*.desktop", 2}, {"*screensaver*", 4}, {"last", 7}}));
    EXPECT_TRUE(xdgmenu::excludeGlobs("").empty());
}

TEST(UserItems, FilesStandInsideTheFrameBeforeAndAfterTheItems) {
    Directory root;
    root.items = items(entry("a"));
    const std::pair<const char*, const char*> expected[] = {
        {"icewm", "\nprog \"T\" - xterm\nprog \"a\" \"\" a\nprog \"X\" - x\nprog \"Y\" - y\n\n"},
        {"twm", "\nmenu \"wm-xdgmenu\" {\nprog \"T\" - xterm\n    \"a\" f.exec \"a &\"\nprog \"X\" - x\nprog \"Y\" - y\n}\n"},
        {"windowmaker", "(\"Applications\",\nprog \"T\" - xterm\n,\n    (\"a\", SHEXEC, \"a\"),\nprog \"X\" - x\n,\n"
                        "prog \"Y\" - y\n\n)\n"},
    };
    for (const auto& [target, text] : expected) {
        xdgmenu::Run run = runFor(target);
        // the last file ends without a line feed: it gets one
        run.prepended = run.format->userItems("prog \"T\" - xterm\n");
        // Each file goes through userItems by itself before the texts are joined. For Window Maker
        // every piece then brings its own comma in front, so any number of pieces can follow one
        // another in the list.
        run.appended = run.format->userItems("prog \"X\" - x\n") + run.format->userItems("prog \"Y\" - y");
        EXPECT_EQ(xdgmenu::menuText(run, root), text) << target;
    }
}

// The comma stands before the items, not after them, so a comma at the end of the user's text has
// to go or the list would hold two in a row. A text of blanks gives nothing, not a lone comma.
TEST(UserItems, WindowMakerTakesItemsWithOrWithoutTheLastComma) {
    const xdgmenu::Format& wmaker = *xdgmenu::formatNamed("windowmaker");
    EXPECT_EQ(wmaker.userItems("(\"T\", EXEC, \"xterm\"),\n(\"U\", EXEC, \"u\"),\n"),
              ",\n(\"T\", EXEC, \"xterm\"),\n(\"U\", EXEC, \"u\")\n");
    EXPECT_EQ(wmaker.userItems("(\"T\", EXEC, \"xterm\")"), ",\n(\"T\", EXEC, \"xterm\")\n");
    EXPECT_EQ(wmaker.userItems(" \n"), "");
    EXPECT_EQ(wmaker.userItems(""), "");
}

TEST(UserItems, EmptyMenuStillHasThem) {
    xdgmenu::Run run = runFor("jwm");
    run.pipe = true;
    run.prepended = "<Program label=\"T\">xterm</Program>\n";
    run.appended = "<Exit/>\n";
    EXPECT_EQ(xdgmenu::emptyMenuText(run), "<JWM>\n<Program label=\"T\">xterm</Program>\n<Exit/>\n</JWM>\n");
}

// An action runs in its program's folder, and its %c and %i stand for the program's name and icon:
// "Private" gets 'Web' and --icon 'web', not its own "private". The program itself stays as the
// first item of the submenu. With no file to open, %u gives nothing and leaves the blank before
// it.
TEST(Actions, ProgramWithActionsBecomesASubmenuOfThemOnlyWhenAsked) {
    Item program = entry("web");
    program.entry.name = "Web";
    program.entry.icon = "web";
    program.entry.command = "web %u";
    program.entry.folder = "/srv";
    program.entry.actions = {{"Private", "private", "web --private %c %i"}, {"New", "", "web --new"}};
    Directory root;
    root.items = items(std::move(program));
    // IceWM splits a command itself, so the folder's wrapper goes to a shell.
    xdgmenu::Run run = runFor("icewm");
    EXPECT_EQ(xdgmenu::menuText(run, root),
              "\nprog \"Web\" \"web\" /bin/sh -c \"sh -c 'cd \\\"$0\\\" && exec \\\"$@\\\"' '/srv' web \"\n\n");
    // The depth must follow the same choice as the text: a program with actions adds a level just
    // when actions are asked for.
    EXPECT_EQ(xdgmenu::submenuDepth(root, false), 0);
    EXPECT_EQ(xdgmenu::submenuDepth(root, true), 1);
    run.actions = true;
    EXPECT_EQ(xdgmenu::menuText(run, root),
              "\nmenu \"Web\" web {\n"
              "    prog \"Web\" \"web\" /bin/sh -c \"sh -c 'cd \\\"$0\\\" && exec \\\"$@\\\"' '/srv' web \"\n"
              "    prog \"Private\" \"private\" /bin/sh -c \"sh -c 'cd \\\"$0\\\" && exec \\\"$@\\\"' '/srv' web "
              "--private 'Web' --icon 'web'\"\n"
              "    prog \"New\" \"\" /bin/sh -c \"sh -c 'cd \\\"$0\\\" && exec \\\"$@\\\"' '/srv' web --new\"\n"
              "}\n\n");
}
