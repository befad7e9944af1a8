#include <chrono>

#include <gtest/gtest.h>

#include "conversion.hpp"

// 100,000 lines continuing one quoted value: a join that copies the value so far
// at every line takes half a minute here, a linear one a few milliseconds.
TEST(EntrywrightConversion, LongContinuedValueCostsLinearTime) {
    constexpr int lines = 100000;
    std::string content = "?package(x):title=\"Long\" command=\"/usr/bin/long\" description=\"start \\\n";
    std::string joined = "description=start ";
    for (int i = 0; i < lines; ++i) {
        content += "  w" + std::to_string(i) + " \\\n";
        joined += "w" + std::to_string(i) + ' ';
    }
    content += "  end\"";
    joined += "end";
    const std::string expected = "\n###  long.desktop\n[Desktop Entry]\nType=Application\nName=Long\n"
                                 "Exec=/usr/bin/long\n" + joined + "\n\n";

    const auto start = std::chrono::steady_clock::now();
    const std::string text = convertMenuEntries(content);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(text, expected);
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}
