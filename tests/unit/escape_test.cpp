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
