#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "../fuzz/checks.hpp"
#include "common.hpp"

TEST(Escape, EachFormatEscapesOnlyItsOwnCharacters) {
    const std::string value = "A&B <c> \"d\" (e) {f} \\g 'h'";
    EXPECT_EQ(common::escapeXml(value), "A&amp;B &lt;c&gt; &quot;d&quot; (e) {f} \\g 'h'");
    EXPECT_EQ(common::escapeIceQuoted(value), "A&B <c> \\\"d\\\" (e) {f} \\g 'h'");
    EXPECT_EQ(common::escapeFluxboxLabel(value), "A&B <c> \"d\" (e\\) {f} \\g 'h'");
    EXPECT_EQ(common::escapeFluxboxCommand(value), "A&B <c> \"d\" (e) {f\\} \\g 'h'");
    EXPECT_EQ(common::escapeXml("&amp;"), "&amp;amp;");
    EXPECT_EQ(common::escapeXml(""), "");
}

TEST(Escape, ValuesNeverBreakTheirLine) {
    struct Case {
        const char* value;
        const char* ice;
        const char* fluxboxLabel;
        const char* fluxboxCommand;
    };
    const Case cases[] = {
        {"two\nlines\r", "two lines ", "two lines ", "two lines "},
        {"ends in\\", "ends in\\ ", "ends in\\ ", "ends in\\ "},
        // a backslash inside, in front of what the format escapes, reads back as written
        {"a\\\"b\\)c\\}", "a\\\\\"b\\)c\\}", "a\\\"b\\\\)c\\}", "a\\\"b\\)c\\\\}"},
        {"\\", "\\ ", "\\ ", "\\ "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::escapeIceQuoted(c.value), c.ice) << c.value;
        EXPECT_EQ(common::escapeFluxboxLabel(c.value), c.fluxboxLabel) << c.value;
        EXPECT_EQ(common::escapeFluxboxCommand(c.value), c.fluxboxCommand) << c.value;
    }
    EXPECT_EQ(common::oneLine("a\nb\rc"), "a b c");
}

// A line break that /bin/sh reads inside quotes reaches it again from a line
// without one; one outside quotes parts words, as a space does. Each command
// made into one line is run: /bin/sh prints what it prints for the command.
TEST(Escape, CommandOnOneLineKeepsItsQuotedLineBreaks) {
    const std::string eval = "sh -c 'eval \"$(printf %b \"$0\")\"' ";
    struct Case {
        const char* command;
        std::string line;
        const char* printed;
    };
    const Case cases[] = {
        {"printf '<%s>' a\nb\r", "printf '<%s>' a b ", "<a><b>"},
        {"printf '<%s>' a\\\nb", "printf '<%s>' a\\ b", "<a b>"},
        {"printf '<%s>' 'x\ny'", eval + "'printf '\\''<%s>'\\'' '\\''x\\ny'\\'''", "<x\ny>"},
        {"printf '<%s>' \"a\\\"\r\\\\\" c\nd", eval + "'printf '\\''<%s>'\\'' \"a\\\\\"\\r\\\\\\\\\" c d'",
         "<a\"\r\\><c><d>"},
        // inside double quotes a backslash in front of a line feed takes both away
        {"printf '<%s>' \"a\\\nb\"", eval + "'printf '\\''<%s>'\\'' \"a\\\\\\nb\"'", "<ab>"},
        {"printf '<%s>' 'a'\n'%c\n'", eval + "'printf '\\''<%s>'\\'' '\\''a'\\'' '\\''%c\\n'\\'''", "<a><%c\n>"},
    };
    for (const Case& c : cases) {
        const std::string line = common::oneLineCommand(c.command);
        EXPECT_EQ(line, c.line) << c.command;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        EXPECT_EQ(common::exec(line), c.printed) << c.command;
    }
    EXPECT_EQ(common::oneLineCommand("a 'b' \"c\\\\\""), "a 'b' \"c\\\\\"");
}

// IceWM shows every "_" of a label but the first, which it takes as the
// keyboard mark: that one is doubled.
TEST(Escape, IceLabelShowsEveryUnderscore) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},         {"a_b", "a__b"},           {"_start", "__start"},     {"end_", "end__"},
        {"a__b", "a___b"},          {"j_k_l", "j__k_l"},       {"say \"_\"", "say \\\"__\\\""},
        {"two\n_lines", "two __lines"}, {"", ""},
    };
    for (const auto& [label, written] : cases) EXPECT_EQ(common::escapeIceLabel(label), written) << label;
}

TEST(Escape, IceSubmenuIconIsOneBareWordOrNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"folder.png", "folder.png"}, {"", "-"},         {"my icon", "-"},  {"tab\there", "-"},
        {"say\"", "-"},              {"back\\", "-"}, {"two\nlines", "-"}, {"/abs/ok.xpm", "/abs/ok.xpm"},
    };
    for (const auto& [icon, written] : cases) EXPECT_EQ(common::iceBareIcon(icon), written) << icon;
}

TEST(Escape, XmlKeepsOnlyWhatXmlAllows) {
    const std::pair<const char*, const char*> cases[] = {
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"bell\x07nul-less\x01\x1f", "bellnul-less"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xff", "\xef\xbf\xbd"},
        {"\xe9t\xe9", "\xef\xbf\xbdt\xef\xbf\xbd"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"<\x01&>", "&lt;&amp;&gt;"},
        // U+FFFE and U+FFFF are no XML characters; their neighbours, the other
        // non-characters, DEL and the C1 controls are, and stay.
        {"A\xef\xbf\xbe" "B", "A\xef\xbf\xbd" "B"},
        {"\xef\xbf\xbf\xef\xbf\xbe", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xef\xbf\xbd \xef\xbf\xbc \xed\x9f\xbf \xee\x80\x80", "\xef\xbf\xbd \xef\xbf\xbc \xed\x9f\xbf \xee\x80\x80"},
        {"\xef\xb7\x90 \xf0\x9f\xbf\xbe \xf4\x8f\xbf\xbf", "\xef\xb7\x90 \xf0\x9f\xbf\xbe \xf4\x8f\xbf\xbf"},
        {"del\x7f c1\xc2\x85", "del\x7f c1\xc2\x85"},
    };
    for (const auto& [value, escaped] : cases) EXPECT_EQ(common::escapeXml(value), escaped) << value;
}

// The marks of each window manager written so that it shows or runs the value
// (line breaks, and tabs in fvwm labels, as spaces).
TEST(Escape, FvwmTwmBlackboxMarksReadBackAsWritten) {
    struct Case {
        const char* value;
        const char* fvwmLabel;
        const char* fvwmCommand;
        const char* twm;
        const char* blackboxLabel;
        const char* blackboxCommand;
    };
    const Case cases[] = {
        {"Tools & Games", "Tools && Games", "Tools & Games", "Tools & Games", "Tools & Games", "Tools & Games"},
        {"say \"hi\"", "say \\\"hi\\\"", "say \"hi\"", "say \\\"hi\\\"", "say \"hi\"", "say \"hi\""},
        {"50% *x* $HOME", "50%% **x** $$HOME", "50% *x* $$HOME", "50% *x* $HOME", "50% *x* $HOME", "50% *x* $HOME"},
        {"(a) {b}", "(a) {b}", "(a) {b}", "(a) {b}", "\\(a\\) {b}", "(a) \\{b\\}"},
        {"a\\b", "a\\\\b", "a\\b", "a\\\\b", "a\\\\b", "a\\\\b"},
        // twm takes a quote after any backslash as part of the string; fvwm
        // joins a line that ends in one to the next
        {"ends in\\", "ends in\\\\", "ends in\\ ", "ends in\\134", "ends in\\\\", "ends in\\\\"},
        {"two\nlines\r", "two lines ", "two lines ", "two lines ", "two lines ", "two lines "},
        {"col\tumn", "col umn", "col\tumn", "col\tumn", "col\tumn", "col\tumn"},
        {"@side^ ; _x `q`", "@side^ ; _x `q`", "@side^ ; _x `q`", "@side^ ; _x `q`", "@side^ ; _x `q`",
         "@side^ ; _x `q`"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::escapeFvwmLabel(c.value), c.fvwmLabel) << c.value;
        EXPECT_EQ(common::escapeFvwmCommand(c.value), c.fvwmCommand) << c.value;
        EXPECT_EQ(common::escapeTwmString(c.value), c.twm) << c.value;
        EXPECT_EQ(common::escapeBlackboxLabel(c.value), c.blackboxLabel) << c.value;
        EXPECT_EQ(common::escapeBlackboxCommand(c.value), c.blackboxCommand) << c.value;
    }
}

// pekwm reads a "..." text with \ as the escape, then splits actions on ";"
// and replaces "$NAME", both with \ as the escape again.
TEST(Escape, PekwmTextsAndCommands) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // value, label, command, path
        {"say \"hi\"", "say \\\"hi\\\"", "say \\\"hi\\\"", "say \\\"hi\\\""},
        {"a\\b", "a\\\\b", "a\\\\\\\\b", "a\\\\b"},
        {"a; b", "a; b", "a\\\\; b", "a; b"},
        {"$HOME $_X", "$HOME $_X", "\\\\$HOME \\\\$_X", "$HOME $_X"},
        {"ends in\\", "ends in\\\\", "ends in\\\\\\\\", "ends in\\\\"},
        {"& ( ) % _ ' `", "& ( ) % _ ' `", "& ( ) % _ ' `", "& ( ) % _ ' `"},
        {"two\nlines\r", "two lines ", "two lines ", "two lines "},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xef\xbf\xbd", "caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff"},
        {"/icons/caf\xe9.png", "/icons/caf\xef\xbf\xbd.png", "/icons/caf\xe9.png", "/icons/caf\xe9.png"},
    };
    for (const auto& [value, label, command, path] : cases) {
        EXPECT_EQ(common::escapePekwmLabel(value), label) << value;
        EXPECT_EQ(common::escapePekwmCommand(value), command) << value;
        EXPECT_EQ(common::escapePekwmPath(value), path) << value;
    }
}

// Window Maker reads a proplist string with \ as the escape, then expands "%"
// and "\" once more in a command.
TEST(Escape, WindowMakerLabelsAndCommands) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // value, label, command
        {"say \"hi\"", "say \\\"hi\\\"", "say \\\"hi\\\""},
        {"a\\nb", "a\\\\nb", "a\\\\\\\\nb"},
        {"printf %s 100%", "printf %s 100%", "printf \\\\%s 100\\\\%"},
        {"%a(Run) %w %d", "%a(Run) %w %d", "\\\\%a(Run) \\\\%w \\\\%d"},
        {"a; b $X & ( ) _", "a; b $X & ( ) _", "a; b $X & ( ) _"},
        {"two\nlines\r", "two lines ", "two lines "},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xef\xbf\xbd", "caf\xc3\xa9 \xff"},
    };
    for (const auto& [value, label, command] : cases) {
        EXPECT_EQ(common::escapeWmakerLabel(value), label) << value;
        EXPECT_EQ(common::escapeWmakerCommand(value), command) << value;
    }
}

TEST(Escape, LuaStringsAndAwesomeItems) {
    const std::pair<const char*, const char*> strings[] = {
        {"say \"hi\" \\", "say \\\"hi\\\" \\\\"},
        {"bell\x07" "1 nl\n tab\t del\x7f", "bell\\0071 nl\\010 tab\\009 del\\127"},
        {"caf\xc3\xa9 \xff ' [[ ]]", "caf\xc3\xa9 \xff ' [[ ]]"},
    };
    for (const auto& [value, escaped] : strings) EXPECT_EQ(common::escapeLuaString(value), escaped) << value;

    // only the first "&" in front of a letter or digit is awesome's accelerator
    const std::pair<const char*, const char*> labels[] = {
        {"Tom & Jerry", "Tom & Jerry"}, {"R&D", "R&&D"},          {"R&D & A&B", "R&&D & A&B"},
        {"a&&b", "a&&&b"},              {"&", "&"},              {"end&", "end&"},
        {"&1", "&&1"},                  {"two\nlines", "two lines"}, {"caf\xc3\xa9&\xc3\xa9 \xff", "caf\xc3\xa9&\xc3\xa9 \xef\xbf\xbd"},
    };
    for (const auto& [value, label] : labels) EXPECT_EQ(common::awesomeLabel(value), label) << value;

    // awesome splits a command into words itself: anything a shell would read
    // otherwise runs through sh -c
    const std::pair<const char*, const char*> commands[] = {
        {"firefox ", "firefox "},
        {"app --file=a.txt -x 50% user@host:/p,q+r", "app --file=a.txt -x 50% user@host:/p,q+r"},
        {"", ""},
        {"echo $HOME", "sh -c 'echo $HOME'"},
        {"a; b", "sh -c 'a; b'"},
        {"sh -c \"echo it's\"", "sh -c 'sh -c \"echo it'\\''s\"'"},
        {"a > b", "sh -c 'a > b'"},
        {"ls ~", "sh -c 'ls ~'"},
        {"X=1 app", "sh -c 'X=1 app'"},
        {" app", "sh -c ' app'"},
        {"a\tb", "sh -c 'a\tb'"},
        {"two\nlines", "sh -c 'two\nlines'"},
        {"'", "sh -c ''\\'''"},
    };
    for (const auto& [command, written] : commands) EXPECT_EQ(common::awesomeCommand(command), written) << command;
}

// Each value, written by an escape and read back by its window manager's rule
// (tests/fuzz/checks.hpp), is the value itself, on one line.
TEST(Escape, NestedFormatsReadBackAsWritten) {
    const char* values[] = {
        "Tom & Jerry's \"say\" (1;2) $HOME 100% _x R&D",
        "printf '%s|%s' \"$HOME\" \"a;b&c (d) _e 100%\"",
        "ends in\\",
        "\\\\;\\$\\%\\\"",
        "%a(Run,Type:) %s %w `date`",
        "bell\x07 and caf\xc3\xa9",
        "&&1 &",
        "'\\''",
        "",
    };
    for (const std::string value : values) {
        EXPECT_EQ(fuzzcheck::readPekwmText(common::escapePekwmLabel(value)), value);
        EXPECT_EQ(fuzzcheck::readPekwmCommand(common::escapePekwmCommand(value)), value);
        EXPECT_EQ(fuzzcheck::readProplistString(common::escapeWmakerLabel(value)), value);
        EXPECT_EQ(fuzzcheck::readWmakerCommand(common::escapeWmakerCommand(value)), value);
        const std::optional<std::string> label =
            fuzzcheck::readLuaString(common::escapeLuaString(common::awesomeLabel(value)));
        ASSERT_TRUE(label) << value;
        EXPECT_EQ(fuzzcheck::awesomeShownLabel(*label), value);
        const std::optional<std::string> command =
            fuzzcheck::readLuaString(common::escapeLuaString(common::awesomeCommand(value)));
        ASSERT_TRUE(command) << value;
        EXPECT_EQ(fuzzcheck::awesomeShellCommand(*command), value);
    }
    // a bare closing quote, ";", "$" or "%" does not read back
    EXPECT_FALSE(fuzzcheck::readPekwmText("a\"b"));
    EXPECT_FALSE(fuzzcheck::readPekwmCommand("a;b"));
    EXPECT_FALSE(fuzzcheck::readPekwmCommand("\\$HOME"));
    EXPECT_FALSE(fuzzcheck::readWmakerCommand("printf %s"));
    EXPECT_FALSE(fuzzcheck::readLuaString("a\nb"));
    EXPECT_FALSE(fuzzcheck::awesomeShellCommand("echo $HOME"));
}

// What /bin/sh reads as one simple command, which "exec" in front runs whole,
// and the background form of twm and pekwm.
TEST(Escape, ShellCommandsRunWhole) {
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"printf %s plain", true, "printf %s plain &"},
        {"", true, " &"},
        {"sh -c 'a; b' x", true, "sh -c 'a; b' x &"},
        {"printf \"a;b\" a\\;b $(a; b) `a; b`", true, "printf \"a;b\" a\\;b $(a; b) `a; b` &"},
        {"a > f 2>&1 <&0 >|g", true, "a > f 2>&1 <&0 >|g &"},
        {"foo#bar", true, "foo#bar &"},
        {"a; b", false, "( a; b ) &"},
        {"a && b", false, "( a && b ) &"},
        {"a || b", false, "( a || b ) &"},
        {"a | b", false, "( a | b ) &"},
        {"a &", false, "( a & ) &"},
        {"a ;", false, "( a ; ) &"},
        {"(a)", false, "( (a) ) &"},
        {"a # b", false, "( a  ) &"},
        {"echo x\\", true, "echo x\\ &"},
        {"echo x\\; a", true, "echo x\\; a &"},
        {"a; echo x\\", false, "( a; echo x\\\\ ) &"},
        {"VAR=1 a", false, "( VAR=1 a ) &"},
        {"if true; then a; fi", false, "( if true; then a; fi ) &"},
        {"! a", false, "( ! a ) &"},
        {"a=b", false, "( a=b ) &"},
        {"--x=y a", true, "--x=y a &"},
    };
    for (const auto& [command, simple, background] : cases) {
        EXPECT_EQ(common::isSimpleShellCommand(command), simple) << command;
        EXPECT_EQ(common::shellBackground(command), background) << command;
    }
    EXPECT_EQ(common::shellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(common::withBackslashWhole("echo x\\"), "echo x\\\\");
    EXPECT_EQ(common::withBackslashWhole("echo x\\\\"), "echo x\\\\");
    EXPECT_EQ(common::withBackslashWhole("echo 'x\\"), "echo 'x\\");
}

// GLib's word splitting (Openbox, fbpanel) and IceWM's read a command as
// /bin/sh does only where nothing but the quoting matters.
TEST(Escape, CommandsOfProgramsThatSplitWords) {
    const std::tuple<const char*, bool, bool> cases[] = {
        // command, GLib splits it as /bin/sh, IceWM does
        {"printf %s plain", true, true},
        {"a 'b c' \"d e\" f\\ g", true, false},
        {"sh -c 'a; b > $f'", true, false},
        {"sh -c \"a \\$b\"", true, false},
        {"printf %s \"$HOME\"", false, false},
        {"printf %s `a`", false, false},
        {"a; b", false, false},
        {"a > f", false, false},
        {"ls *", false, false},
        {"ls ~", false, false},
        {"a # b", false, false},
        {"a#b", true, true},
        {"a\nb", false, false},
        {"VAR=1 a", false, false},
        {"if", false, false},
    };
    for (const auto& [command, glib, ice] : cases) {
        EXPECT_EQ(common::glibSplitsAsShell(command), glib) << command;
        EXPECT_EQ(common::iceSplitsAsShell(command), ice) << command;
    }
    EXPECT_EQ(common::glibShellCommand("a; b"), "sh -c 'a; b'");
    EXPECT_EQ(common::glibShellCommand("a b"), "a b");
}

// Blanks that separate words only: the same words in fewer bytes.
TEST(Escape, ShellBlanksSqueezed) {
    const std::pair<const char*, const char*> cases[] = {
        {"  a   b\t\tc  ", "a b c"},
        {"a '  b  ' \"  c  \" `  d  `", "a '  b  ' \"  c  \" `  d  `"},
        {"a\\  \\  b", "a\\  \\  b"},
        {"a   # b   c", "a # b   c"},
        {"a 'b\\'   c", "a 'b\\' c"},
        {"", ""},
    };
    for (const auto& [command, squeezed] : cases) EXPECT_EQ(common::squeezeShellBlanks(command), squeezed) << command;
}
