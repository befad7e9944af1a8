/*
 * Checks the text written for a menu tree in the formats of the different window managers. Most
 * tests build a small tree, pass it to render, which sets up a Run and calls menuText, and compare
 * the result byte for byte. Others cover the tree's encoded form, the line limits of the readers
 * and the menu that holds just a notice. Trees are moved into render, so a test that writes one
 * tree in several formats builds it again each time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "formats/formats.hpp"
#include "menuitems.hpp"
#include "xdgmenu.hpp"

using menutree::Directory;
using menutree::Item;
using menuitems::directory;
using menuitems::items;
using menuitems::plain;

namespace {

// The %U is dropped when the command is written, but the blank before it stays. That is why the
// expected texts have "a " with a blank at the end.
Item entry(const std::string& name) {
    Item item;
    item.type = menutree::entryItem;
    item.entry.name = name;
    item.entry.command = name + " %U";
    item.entry.icon = name + ".png";
    return item;
}

// Between them the values hold the characters that end or open something in the formats tested:
// quotes, ampersands and angle brackets, round brackets in the name and braces in the command.
menutree::Entry hostileEntry() {
    menutree::Entry e;
    e.name = "A & \"B\" <c> (d)";
    e.command = "run {x} <y> \"z\" %f";
    e.icon = "/i/&\"q\".png";
    return e;
}



// The base depth is a parameter, so a test can begin the indentation at any level whatever the
// format's own one is. Neither icon function looks at the disk, and their answers differ, one with
// brackets and one without.
std::string render(const std::string& target, int baseDepth, std::vector<Item> rootItems) {
    Directory root;
    root.items = std::move(rootItems);
    xdgmenu::Run run;
    run.format = xdgmenu::formatNamed(target);
    run.baseDepth = baseDepth;
    run.resolveIcon = [](const std::string& icon) { return "[" + icon + "]"; };
    run.iconFile = [](const std::string& icon, int, xdgmenu::IconKinds) { return icon; };
    std::string text = xdgmenu::menuText(run, root);
    // Needs a text that is not empty, which holds because the frame ends with a line feed even for
    // a tree without items.
    text.pop_back();  // the frame's final line feed
    return text;
}

const int S = menutree::separatorItem;

}  // namespace

// A separator is written when a further item follows it. The run of two before the header gives
// one line before "b"; the one before the empty submenu, which is not written, lands before "c";
// the last has nothing after it and is dropped. The first one stays, as "a" follows.
TEST(Walk, SeparatorsOnlyBeforeAFollowingItem) {
    // separator first, a run of two, one before an empty submenu, one at the end
    EXPECT_EQ(render("icewm", 0,
                     items(plain(S), entry("a"), plain(S), plain(S), plain(menutree::headerItem), entry("b"), plain(S),
                           directory("empty", {}), entry("c"), plain(S))),
              "\nseparator\nprog \"a\" \"a.png\" a \nseparator\nprog \"b\" \"b.png\" b \nseparator\n"
              "prog \"c\" \"c.png\" c \n");
}

// A submenu is skipped when its list has no items at all, as "none" here. Separators, headers and
// aliases write nothing inside "seps" and "heads" but still count as items, so both are opened and
// closed.
TEST(Walk, SubmenusHoldingOnlySeparatorsOrHeadersStillOpenAndClose) {
    EXPECT_EQ(render("jwm", 1, items(directory("seps", items(plain(S), plain(S))),
                                     directory("heads", items(plain(menutree::headerItem), plain(menutree::aliasItem))),
                                     directory("none", {}))),
              "\n    <Menu label=\"seps\" icon=\"\" height=\"16\">\n    </Menu>\n"
              "    <Menu label=\"heads\" icon=\"\" height=\"16\">\n    </Menu>\n");
}

TEST(Walk, IndentationByDepthForEveryTarget) {
    // A function and not a variable, because render takes the items over and leaves nothing to use
    // again.
    auto tree = [] { return items(directory("outer", items(directory("inner", items(entry("e"))), plain(S), entry("f")))); };
    EXPECT_EQ(render("jwm", 1, tree()),
              "\n    <Menu label=\"outer\" icon=\"\" height=\"16\">\n"
              "        <Menu label=\"inner\" icon=\"\" height=\"16\">\n"
              "            <Program label=\"e\" icon=\"e.png\">e </Program>\n"
              "        </Menu>\n"
              "        <Separator/>\n"
              "        <Program label=\"f\" icon=\"f.png\">f </Program>\n"
              "    </Menu>\n");
    // The id is the directory's name with "openbox-" in front. An entry takes five further lines
    // in this format, and each has to move with the depth: the item of "e" begins at depth 3,
    // twelve blanks in.
    EXPECT_EQ(render("openbox", 1, tree()),
              "\n    <menu id=\"openbox-outer\" label=\"outer\">\n"
              "        <menu id=\"openbox-inner\" label=\"inner\">\n"
              "            <item label=\"e\" icon=\"e.png\">\n"
              "                <action name=\"Execute\">\n"
              "                    <execute>e </execute>\n"
              "                </action>\n"
              "            </item>\n"
              "        </menu>\n"
              "        <separator/>\n"
              "        <item label=\"f\" icon=\"f.png\">\n"
              "            <action name=\"Execute\">\n"
              "                <execute>f </execute>\n"
              "            </action>\n"
              "        </item>\n"
              "    </menu>\n");
    EXPECT_EQ(render("icewm", 0, tree()),
              "\nmenu \"outer\" - {\n    menu \"inner\" - {\n        prog \"e\" \"e.png\" e \n    }\n"
              "    separator\n    prog \"f\" \"f.png\" f \n}\n");
    // Fluxbox's lines keep the same indentation at each depth: one blank for a submenu or
    // separator and two for a program.
    EXPECT_EQ(render("fluxbox", 0, tree()),
              "\n [submenu] (outer) []\n [submenu] (inner) []\n  [exec] (e) {e } [e.png]\n [end]\n"
              " [separator]\n  [exec] (f) {f } [f.png]\n [end]\n");
    // Here the depth shows in a submenu's closing brace, four blanks for "inner" and none for
    // "outer", while the other lines keep a fixed indentation. A directory without an icon leaves
    // the bare icon folder as its image.
    EXPECT_EQ(render("fbpanel", 0, tree()),
              "\nmenu  {\n name = outer\n image = /var/local/icons/\n"
              "menu  {\n name = inner\n image = /var/local/icons/\n"
              " item {\n  name = e\n  image = /var/local/icons/e.png\n  action = e \n }\n"
              "    }\n separator {\n }\n"
              " item {\n  name = f\n  image = /var/local/icons/f.png\n  action = f \n }\n}\n");
}

TEST(Walk, EmptyRootGivesOneLineFeed) { EXPECT_EQ(render("openbox", 1, {}), "\n"); }

TEST(Walk, RepeatedOpenboxIdsGetANumber) {
    // A made-up id counts as taken. The second "a" becomes "a-2", so the directory really named
    // "a-2" has to become "a-2-2", and the last "a" goes on with "a-3".
    std::string text = render("openbox", 1,
                              items(directory("a", items(entry("x"))), directory("a", items(entry("y"))),
                                    directory("a-2", items(entry("z"))), directory("a", items(entry("w")))));
    for (const char* id : {"\"openbox-a\"", "\"openbox-a-2\"", "\"openbox-a-2-2\"", "\"openbox-a-3\""})
        EXPECT_NE(text.find(std::string("<menu id=") + id), std::string::npos) << id;
}

// Each repeat of an id must not count up from "-2" again: 50,000 repeats took
// about 90 seconds that way, and take a fraction of one with a number kept
// per id (a second or two in the sanitized build).
TEST(Walk, ManyRepeatsOfOneOpenboxIdTakeLinearTime) {
    const int repeats = 50000;
    std::vector<Item> many;
    // Each submenu needs an entry, since an empty one would not be written and would use up no id.
    for (int i = 0; i < repeats; ++i) many.push_back(directory("a", items(entry("x"))));
    const auto start = std::chrono::steady_clock::now();
    const std::string text = render("openbox", 1, std::move(many));
    const auto took = std::chrono::steady_clock::now() - start;
    // The first submenu keeps the plain id and the second gets 2, so the last number equals the
    // count of repeats. The closing quote in the search makes sure the number is whole.
    EXPECT_NE(text.find("<menu id=\"openbox-a-" + std::to_string(repeats) + "\""), std::string::npos);
    // Wide enough for a slow or sanitized build, yet well below the time that counting up from the
    // start takes.
    EXPECT_LT(took, std::chrono::seconds(20));
}

// Each format escapes what its own reader would trip over. JWM's text is XML and gets entities.
// IceWM gets a backslash before quotes, and the command goes through /bin/sh because of its shell
// characters. Fluxbox escapes just the closing ")" in the label and the closing "}" in the
// command, as those would end the field.
TEST(Entries, ValuesEscapedForEachFormat) {
    Item item;
    item.type = menutree::entryItem;
    item.entry = hostileEntry();
    EXPECT_EQ(render("jwm", 0, items(std::move(item))),
              "\n<Program label=\"A &amp; &quot;B&quot; &lt;c&gt; (d)\" icon=\"/i/&amp;&quot;q&quot;.png\">"
              "run {x} &lt;y&gt; &quot;z&quot; </Program>\n");
    // The item was moved from by the call above, so it starts again from a new one, with its type
    // set anew.
    item = Item();
    item.type = menutree::entryItem;
    item.entry = hostileEntry();
    EXPECT_EQ(render("icewm", 0, items(std::move(item))),
              "\nprog \"A & \\\"B\\\" <c> (d)\" \"/i/&\\\"q\\\".png\" /bin/sh -c \"run {x} <y> \\\"z\\\" \"\n");
    item = Item();
    item.type = menutree::entryItem;
    item.entry = hostileEntry();
    EXPECT_EQ(render("fluxbox", 0, items(std::move(item))),
              "\n  [exec] (A & \"B\" <c> (d\\)) {run {x\\} <y> \"z\" } [/i/&\"q\".png]\n");
}

TEST(Entries, TerminalProgramsRunInXtermInEveryTarget) {
    const std::pair<const char*, const char*> expected[] = {
        {"icewm", "\nprog \"t\" \"t.png\" xterm -e t \n"},
        {"jwm", "\n<Program label=\"t\" icon=\"t.png\">xterm -e t </Program>\n"},
        {"fluxbox", "\n  [exec] (t) {xterm -e t } [t.png]\n"},
        {"fbpanel", "\n item {\n  name = t\n  image = /var/local/icons/t.png\n  action = xterm -e t \n }\n"},
    };
    for (const auto& [target, text] : expected) {
        Item terminal = entry("t");
        terminal.entry.terminal = true;
        EXPECT_EQ(render(target, 0, items(std::move(terminal))), text) << target;
    }
}

TEST(MenuTreeBytes, TreeComesBackWholeAndCutBytesGiveNothing) {
    Directory root;
    root.menuId = "Applications";
    // The name holds a line feed, a caret and a letter of two bytes, so values with such bytes
    // have to come back unchanged.
    root.items = items(directory("sub", items(entry("a"), plain(S), plain(menutree::aliasItem))), entry("b\n^é"));
    root.items.back().entry.terminal = true;
    const std::string bytes = menutree::encode(root);
    const std::optional<Directory> back = menutree::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(menutree::encode(*back), bytes);
    xdgmenu::Run run;
    run.format = xdgmenu::formatNamed("openbox");
    run.baseDepth = 1;
    run.iconFile = [](const std::string& icon, int, xdgmenu::IconKinds) { return icon; };
    // Comparing the encoded bytes alone would miss a field that encode leaves out, as it would be
    // absent on both sides. The menu text shows such a loss: without the terminal flag the second
    // tree's command would lack its terminal.
    EXPECT_EQ(xdgmenu::menuText(run, *back), xdgmenu::menuText(run, root));

    // The cuts are no bytes, a few, half and one byte short of the end. A byte too many is refused
    // below as well, so decode has to use up its input exactly.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(menutree::decode(std::string_view(bytes).substr(0, cut))) << cut;
    EXPECT_FALSE(menutree::decode(bytes + "x"));
}

// The bytes of a line, its line feed not counted, that each reader takes
// whole: fvwm and Blackbox read in fixed pieces and fbpanel in smaller ones;
// the others read a file or a text whole.
TEST(Formats, LineLimitOfEachReader) {
    // A limit of 0 means that lines may have any length.
    const std::pair<const char*, std::size_t> limits[] = {
        {"fvwm", 1021},   {"blackbox", 1022}, {"fbpanel", 254}, {"icewm", 0},       {"openbox", 0}, {"jwm", 0},
        {"fluxbox", 0},   {"twm", 0},         {"pekwm", 0},     {"windowmaker", 0}, {"awesome", 0},
        {"labwc", 0},
    };
    for (const auto& [name, limit] : limits) EXPECT_EQ(xdgmenu::formatNamed(name)->maxLine, limit) << name;
}

// Whatever the values, no line passes its reader's limit: blanks, the
// indentation, the icon and then the label give way, and an entry that still
// does not fit is left out.
TEST(Formats, NoLineLongerThanItsReaderTakes) {
    // 3000 bytes are more than the largest limit, 1022, so each long value below has to be
    // shortened or dropped in all three formats.
    const std::string longName = std::string(3000, 'n');
    for (const char* name : {"fvwm", "blackbox", "fbpanel"}) {
        Item blanks = entry("Blanks");
        blanks.entry.command = "true" + std::string(3000, ' ') + "x";
        blanks.entry.icon = "/" + std::string(2000, 'i') + ".png";
        // A single word of 3000 bytes cannot be shortened without changing what it runs, so this
        // entry has to go.
        Item word = entry("Word");
        word.entry.command = std::string(3000, 'w');
        Item submenu = directory(longName, items(entry("In")));
        Item label = entry("Label");
        label.entry.name = longName;
        const std::string text =
            render(name, 0, items(std::move(label), std::move(blanks), std::move(word), std::move(submenu)));
        const std::size_t limit = xdgmenu::formatNamed(name)->maxLine;
        std::size_t start = 0;
        // The last piece may have no line feed: find then gives npos, and min turns that into the
        // text's size. After it start is one past the size, which ends the loop.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            EXPECT_LE(end - start, limit) << name << ": " << text.substr(start, 80);
            start = end + 1;
        }
        // The run of 3000 blanks shrinks to one, so this program stays usable while "www" must not
        // appear anywhere. A shortened label ends in an ellipsis, and "In" proves that a submenu
        // with such a label keeps its items.
        EXPECT_NE(text.find("true x"), std::string::npos) << name;
        EXPECT_EQ(text.find("www"), std::string::npos) << name;
        EXPECT_NE(text.find("nnn\xe2\x80\xa6"), std::string::npos) << name;
        EXPECT_NE(text.find("In"), std::string::npos) << name;
    }
}

// With no desktop menu, a pipe menu is still a whole document its window
// manager reads: the notice as an item that runs nothing (or nothing that
// does anything), escaped as a label, between the user's own items.
TEST(Formats, NoticeMenuOfEachPipeFormat) {
    // A format that can write pipe menus must bring a noticeItem, and one that cannot must have
    // none; a new format with just one of the two fails here.
    for (const xdgmenu::WindowManager& w : xdgmenu::windowManagers())
        ASSERT_EQ(w.format->pipeMenu, w.format->noticeItem != nullptr) << w.name;
    // The notice has an ampersand, quotes and a percent sign, so the rows show each format's rules
    // for a label: fvwm doubles "&" and "%", the XML formats write entities, and pekwm and Window
    // Maker put a backslash before the quotes.
    const std::pair<const char*, const char*> documents[] = {
        {"openbox", "<openbox_pipe_menu>\n<u/>\n    <separator label=\"A &amp; &quot;B&quot; 50%\"/>\n</openbox_pipe_menu>\n"},
        {"labwc", "<openbox_pipe_menu>\n<u/>\n    <separator label=\"A &amp; &quot;B&quot; 50%\"/>\n</openbox_pipe_menu>\n"},
        {"jgmenu", "<u/>\n^sep(A &amp; &quot;B&quot; 50%)\n"},
        {"jwm", "<JWM>\n<u/>\n    <Program label=\"A &amp; &quot;B&quot; 50%\"/>\n</JWM>\n"},
        {"pekwm", "Dynamic {\n<u/>\n    Entry = \"A & \\\"B\\\" 50%\" { Actions = \"Exec true &\" }\n}\n"},
        {"windowmaker", "(\"Applications\",\n<u/>\n,\n    (\"A & \\\"B\\\" 50%\", EXEC, \"true\")\n)\n"},
        {"fvwm", "\nDestroyMenu recreate wm-xdgmenu\nAddToMenu wm-xdgmenu\n<u/>\n+ \"A && \\\"B\\\" 50%%\" Nop\n"},
        {"icewm", "\n<u/>\nprog \"A & \\\"B\\\" 50%\" - true\n\n"},
    };
    for (const auto& [name, document] : documents) {
        xdgmenu::Run run;
        run.format = xdgmenu::formatNamed(name);
        run.baseDepth = run.format->baseDepth;
        run.pipe = true;
        // The user's items are copied as written and not checked against the format, so the same
        // "<u/>" serves in each row; Window Maker's comma in front comes from userItems.
        run.prepended = run.format->userItems("<u/>");
        EXPECT_EQ(xdgmenu::noticeMenuText(run, "A & \"B\" 50%"), document) << name;
    }
}
