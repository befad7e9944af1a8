/*
 * Pins down the text helpers, above all at their edges: null, empty text and counts out of range.
 * Text can be null, written nullopt, which is distinct from the empty string, and the helpers
 * differ in what they make of it. Positions count from 1, and 0 means not found. Every test is a
 * plain call and comparison with no shared state.
 */
#include <gtest/gtest.h>

#include "common.hpp"

using common::Text;
using std::nullopt;

TEST(Mid, PositionsAndLengths) {
    struct Case {
        const char* text;
        long position;
        std::optional<long> length;
        const char* expected;
    } cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 4, nullopt, "def"}, {"abcdef", 5, 10, "ef"},
        {"abcdef", 6, 1, "f"},   {"abcdef", 7, 1, ""},          {"abcdef", 2, -1, "bcdef"},
        {"abcdef", 2, 0, ""},    {"", 1, nullopt, ""},
    };
    // A missing or negative length means up to the end, one that is too long is cut there, and a
    // position past the end gives an empty string.
    for (const Case& c : cases) EXPECT_EQ(common::mid(c.text, c.position, c.length), c.expected) << c.text << " " << c.position;
    // mid turns null into an empty string, unlike left and right below, which pass it on.
    EXPECT_EQ(common::mid(nullopt, 1, 2), "");
}

TEST(LeftRight, CountsOutsideTheTextGiveTheWholeText) {
    struct Case {
        const char* text;
        long count;
        const char* left;
        const char* right;
    } cases[] = {
        {"abc", 2, "ab", "bc"}, {"abc", 0, "", ""},       {"abc", 3, "abc", "abc"},
        {"abc", 5, "abc", "abc"}, {"abc", -1, "abc", "abc"}, {"", 1, "", ""},
    };
    // Zero gives an empty text, but -1 gives the whole one, just as a count beyond the length
    // does.
    for (const Case& c : cases) {
        EXPECT_EQ(common::left(c.text, c.count), Text(c.left)) << c.text << " " << c.count;
        EXPECT_EQ(common::right(c.text, c.count), Text(c.right)) << c.text << " " << c.count;
    }
    EXPECT_EQ(common::right("abcdef", 2), Text("ef"));
    EXPECT_EQ(common::left(nullopt, 2), nullopt);
    EXPECT_EQ(common::right(nullopt, 2), nullopt);
}

TEST(Instr, FirstAndLastOccurrence) {
    EXPECT_EQ(common::instr("a=b=c", "="), 2);
    EXPECT_EQ(common::instr("a=b=c", "x"), 0);
    // An empty search text is found at the first position.
    EXPECT_EQ(common::instr("abc", ""), 1);
    EXPECT_EQ(common::instr(nullopt, "a"), 0);
    EXPECT_EQ(common::instr("a", nullopt), 0);
    EXPECT_EQ(common::instrrev("/usr/bin/app", "/"), 9);
    EXPECT_EQ(common::instrrev("app", "/"), 0);
    // Matches may overlap here: the last "aa" in "aaa" begins at 2.
    EXPECT_EQ(common::instrrev("aaa", "aa"), 2);
    EXPECT_EQ(common::instrrev(nullopt, "/"), 0);
    EXPECT_EQ(common::instrrev("a/b", nullopt), 0);
}

TEST(Chop, TrimsCarriageReturnLineFeedTabAndSpaceAtBothEnds) {
    EXPECT_EQ(common::chop("  \tab c\r\n"), Text("ab c"));
    EXPECT_EQ(common::chop("\t  "), Text(""));
    EXPECT_EQ(common::chop(""), Text(""));
    EXPECT_EQ(common::chop("out\n"), Text("out"));
    // White space between other characters stays.
    EXPECT_EQ(common::chop("a \t\r\nb"), Text("a \t\r\nb"));
    // Vertical tab and form feed are not trimmed.
    EXPECT_EQ(common::chop("\vx\f"), Text("\vx\f"));
    EXPECT_EQ(common::chop(nullopt), nullopt);
}

TEST(Replace, LeftToRightWithoutOverlap) {
    EXPECT_EQ(common::replace("a\"b\"", "\"", ""), Text("ab"));
    EXPECT_EQ(common::replace("abc", "", "x"), Text("abc"));
    EXPECT_EQ(common::replace("", "a", "x"), Text(""));
    // The scan takes the first two letters, and the one left over cannot match.
    EXPECT_EQ(common::replace("aaa", "aa", "b"), Text("ba"));
    // Inserted text is not searched again, or this would never end.
    EXPECT_EQ(common::replace("aa", "a", "aa"), Text("aaaa"));
    EXPECT_EQ(common::replace("a/b/", "/", ";"), Text("a;b;"));
    // A null search text or replacement leaves the text as it was; only a null text gives null.
    EXPECT_EQ(common::replace("abc", nullopt, "x"), Text("abc"));
    EXPECT_EQ(common::replace("abc", "b", nullopt), Text("abc"));
    EXPECT_EQ(common::replace(nullopt, "b", "x"), nullopt);
}

TEST(Concat, NullFirstCountsAsEmptyAndNullLaterEndsTheList) {
    EXPECT_EQ(common::concat({nullopt, "b"}), "b");
    // The "b" after the null is lost.
    EXPECT_EQ(common::concat({"a", nullopt, "b"}), "a");
    EXPECT_EQ(common::concat({"a"}), "a");
    EXPECT_EQ(common::concat({nullopt}), "");
    EXPECT_EQ(common::concat({"a", "", "b", std::string("c")}), "abc");
}

TEST(Strcmp, NullSortsBelowEveryText) {
    EXPECT_LT(common::strcmp(nullopt, ""), 0);
    EXPECT_EQ(common::strcmp(nullopt, nullopt), 0);
    EXPECT_GT(common::strcmp("", nullopt), 0);
    EXPECT_LT(common::strcmp("abc", "abd"), 0);
    EXPECT_NE(common::strcmp("Abc", "abc"), 0);
    EXPECT_EQ(common::strcmp("abc", "abc"), 0);
    EXPECT_GT(common::strcmp("\x80", "a"), 0);  // bytes compare unsigned
}

TEST(SmallHelpers, StrSpacesCharacterLowercaseStrdup) {
    EXPECT_EQ(common::str(5), "5");
    EXPECT_EQ(common::str(-3), "-3");
    EXPECT_EQ(common::str(0), "0");
    EXPECT_EQ(common::str(2.5), "2.5");
    EXPECT_EQ(common::str(16), "16");
    EXPECT_EQ(common::spaces(0), "");
    EXPECT_EQ(common::spaces(8), "        ");
    EXPECT_EQ(common::character(34), "\"");
    // Code 0 gives an empty string, not one that holds a zero byte.
    EXPECT_EQ(common::character(0), "");
    EXPECT_EQ(common::character(255), "\xff");
    EXPECT_EQ(common::lowercase("MiXeD-Case_9"), "mixed-case_9");
    // Only the bytes A to Z change: "@" and "[", their neighbours in ASCII, stay, as do the two
    // UTF-8 bytes in front.
    EXPECT_EQ(common::lowercase("\xc3\x89@[Z"), "\xc3\x89@[z");
    EXPECT_EQ(common::strdup("a b"), Text("a b"));
    EXPECT_EQ(common::strdup(nullopt), nullopt);
}

TEST(Split, EveryPieceKept) {
    using V = std::vector<std::string>;
    EXPECT_EQ(common::split("a\nb", '\n'), (V{"a", "b"}));
    // Three separators give four pieces, the empty ones included, so an empty text still gives
    // one.
    EXPECT_EQ(common::split("a^^b^", '^'), (V{"a", "", "b", ""}));
    EXPECT_EQ(common::split("", ';'), (V{""}));
}
