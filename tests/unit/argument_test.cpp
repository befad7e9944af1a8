/*
 * Joins argument arrays into one line and splits that line again, with both results held against a
 * table. The two are not inverses: an argument holding a blank gains quotes, but splitting cuts at
 * each space regardless, so "my file" returns as two pieces with the quote marks still on them.
 */
#include <gtest/gtest.h>

#include "common.hpp"

namespace {
struct Case {
    std::vector<const char*> argv;
    std::string line;
    std::vector<std::string> words;
};
}  // namespace

TEST(ArgumentLine, JoinsAndSplitsAtSpacesOnly) {
    const Case cases[] = {
        {{"tool"}, "tool", {"tool"}},
        {{"tool", "menu.txt"}, "tool menu.txt", {"tool", "menu.txt"}},
        {{"tool", "my file"}, "tool \"my file\"", {"tool", "\"my", "file\""}},
        {{"tool", "a\tb"}, "tool \"a\tb\"", {"tool", "\"a\tb\""}},
        {{"tool", "x", "", "y"}, "tool x  y", {"tool", "x", "", "y"}},
        {{"tool", "x", ""}, "tool x ", {"tool", "x", ""}},
        {{"tool", "  x"}, "tool \"  x\"", {"tool", "\"", "", "x\""}},
        {{"tool", "a\"b"}, "tool a\"b", {"tool", "a\"b"}},
        {{"/my dir/tool", "f"}, "\"/my dir/tool\" f", {"\"/my", "dir/tool\"", "f"}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        std::string line = common::argumentLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(line, c.line);
        // Splits the line just built.
        EXPECT_EQ(common::splitArgumentLine(line), c.words) << line;
    }
}
