#include <gtest/gtest.h>

#include "inputs.hpp"

namespace {

inputs::Inputs oneFileChanged(std::int64_t seconds, std::int64_t ns) {
    inputs::Inputs read;
    inputs::State state;
    state.kind = inputs::State::file;
    state.changed = seconds;
    state.changedNs = ns;
    inputs::add(read, "/f", state);
    return read;
}

}  // namespace

// A run is kept only when no input changed so shortly before it started that
// a second change within the same clock tick would leave the same state.
TEST(Settled, AFileChangedJustBeforeTheRunIsTooRecent) {
    constexpr std::int64_t start = 1'700'000'000, startNs = 500'000'000;
    struct Case {
        std::int64_t seconds, ns;
        bool settled;
    };
    const Case cases[] = {
        {start, startNs + 1'000'000, false},  // after the start
        {start, startNs - 10'000'000, false},  // a tick before it
        {start, startNs - 49'000'000, false},
        {start, startNs - 60'000'000, true},
        {start - 1, 900'000'000, true},
        // No nanoseconds: a file system that keeps whole seconds, given two of them.
        {start, 0, false},
        {start - 1, 0, false},
        {start - 3, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inputs::settled(oneFileChanged(c.seconds, c.ns), start, startNs), c.settled) << c.seconds << "." << c.ns;
    // Absences have no times.
    inputs::Inputs absent;
    inputs::add(absent, "/nothing", inputs::State{});
    EXPECT_TRUE(inputs::settled(absent, start, startNs));
}

TEST(Inputs, APathReadTwiceInDifferentStatesMakesTheRunUnsteady) {
    inputs::Inputs read = oneFileChanged(5, 6);
    inputs::add(read, "/f", oneFileChanged(5, 6).list[0].state);
    EXPECT_FALSE(read.unsteady);
    EXPECT_EQ(read.list.size(), 1u);
    inputs::add(read, "/f", oneFileChanged(5, 7).list[0].state);
    EXPECT_TRUE(read.unsteady);
}

TEST(Inputs, TheListAsBytesAndBack) {
    inputs::Inputs read = oneFileChanged(5, 6);
    inputs::add(read, std::string("/with\nline\0nul", 14), inputs::State{});
    std::string bytes;
    inputs::encode(read.list, bytes);
    bytes += "rest";
    std::string_view in = bytes;
    const std::optional<std::vector<inputs::Input>> back = inputs::decode(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(in, "rest");
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].path, std::string("/with\nline\0nul", 14));
    EXPECT_TRUE((*back)[0].state == read.list[0].state);
    for (std::size_t cut = 0; cut + 4 < bytes.size(); ++cut) {
        std::string_view part = std::string_view(bytes).substr(0, cut);
        EXPECT_FALSE(inputs::decode(part)) << cut;
    }
}
