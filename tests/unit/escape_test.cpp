#include <gtest/gtest.h>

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
