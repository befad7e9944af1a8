#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "common.hpp"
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

// The child's list is kept as bytes, and taken in only when the whole list is
// needed: then as if each path had been added there, a path both read in
// another state making the run unsteady.
TEST(Inputs, AListHandedOverIsTakenInWhole) {
    inputs::Inputs child = oneFileChanged(5, 6);
    inputs::add(child, "/g", inputs::State{});
    std::string bytes;
    inputs::encode(child.list, bytes);
    bytes += "rest";
    std::string_view in = bytes;
    const std::optional<std::string_view> list = inputs::listBytes(in);
    ASSERT_TRUE(list);
    EXPECT_EQ(in, "rest");
    EXPECT_EQ(list->size(), bytes.size() - 4);
    for (std::size_t cut = 0; cut + 4 < bytes.size(); ++cut) {
        std::string_view part = std::string_view(bytes).substr(0, cut);
        EXPECT_FALSE(inputs::listBytes(part)) << cut;
        EXPECT_EQ(part.size(), cut);
    }
    for (const auto& [state, unsteady] : {std::pair{oneFileChanged(5, 6).list[0].state, false},
                                          std::pair{oneFileChanged(5, 7).list[0].state, true}}) {
        inputs::Inputs run;
        inputs::add(run, "/f", state);
        run.handedOver.emplace_back(*list);
        inputs::complete(run);
        EXPECT_TRUE(run.handedOver.empty());
        ASSERT_EQ(run.list.size(), 2u);
        EXPECT_EQ(run.list[0].state, state);
        EXPECT_EQ(run.list[1].path, "/g");
        EXPECT_EQ(run.unsteady, unsteady);
    }
}

namespace {

std::string temporaryFolder() {
    char name[] = "/tmp/inputs-test-XXXXXX";
    return mkdtemp(name) ? name : "";
}

std::string kindsOf(const inputs::Inputs& read, const std::string& below) {
    std::string text;
    for (const inputs::Input& input : read.list)
        text += input.path.substr(below.size()) + " " + std::to_string(input.state.kind) + "\n";
    return text;
}

}  // namespace

// A name looked for in a folder is recorded by its folder, and by itself only
// when something is there: a link with the state of what it leads to, one
// that leads nowhere as absent.
TEST(Inputs, ANameLookedUpIsRecordedByItsFolderAndWhatIsThere) {
    const std::string dir = temporaryFolder();
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/file") << "x";
    ASSERT_EQ(::symlink("file", (dir + "/to-file").c_str()), 0);
    ASSERT_EQ(::symlink("none", (dir + "/nowhere").c_str()), 0);
    ASSERT_EQ(::symlink(".", (dir + "/to-folder").c_str()), 0);
    inputs::Inputs read;
    for (const char* name : {"missing", "file", "to-file", "nowhere", "to-folder", "file"})
        inputs::addEntry(read, dir + "/" + name);
    EXPECT_EQ(kindsOf(read, dir), " 2\n/file 1\n/to-file 1\n/nowhere 0\n/to-folder 2\n");
    EXPECT_FALSE(read.unsteady);
    EXPECT_TRUE(read.list[2].state == inputs::stateOf(dir + "/file"));
    for (const char* name : {"file", "to-file", "nowhere", "to-folder"}) ::unlink((dir + "/" + name).c_str());
    ::rmdir(dir.c_str());
}

// A cache entry's list is checked as the bytes it is stored as: the same
// answer as for the list itself, and no answer but "changed" for bytes that
// are not a whole list.
TEST(Inputs, AListAsBytesIsCheckedWhereItLies) {
    const std::string dir = temporaryFolder();
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/file") << "one\n";
    inputs::Inputs read;
    for (const std::string& path : {dir + "/file", dir, dir + "/missing", std::string("relative")})
        inputs::add(read, path);
    std::string bytes;
    inputs::encode(read.list, bytes);
    EXPECT_TRUE(inputs::unchangedEncoded(bytes));
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_FALSE(inputs::unchangedEncoded(bytes.substr(0, cut))) << cut;
    std::ofstream(dir + "/file", std::ios::app) << "two\n";
    EXPECT_FALSE(inputs::unchangedEncoded(bytes));
    EXPECT_FALSE(inputs::unchanged(read.list));
    ::unlink((dir + "/file").c_str());
    ::rmdir(dir.c_str());
}

// Within a recording a program is looked up once: a second lookup of the name
// gets the first one's answer, and a program that appears in between still
// shows in the recorded folder's state, so a run kept with the answer is not
// given again.
TEST(Inputs, AProgramLookedUpTwiceIsRecordedOnceAndItsFolderShowsAChange) {
    const std::string dir = temporaryFolder();
    ASSERT_FALSE(dir.empty());
    const std::string path = common::getenv("PATH");
    ::setenv("PATH", (dir + ":" + dir + "/later").c_str(), 1);
    inputs::Inputs read;
    inputs::recordLibraryReads(&read);
    gchar* first = g_find_program_in_path("inputs-test-program");
    std::ofstream(dir + "/inputs-test-program") << "#!/bin/sh\n";
    ::chmod((dir + "/inputs-test-program").c_str(), 0755);
    gchar* second = g_find_program_in_path("inputs-test-program");
    inputs::recordLibraryReads(nullptr);
    gchar* after = g_find_program_in_path("inputs-test-program");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(after ? std::string(after) : "", dir + "/inputs-test-program");
    EXPECT_EQ(kindsOf(read, dir), " 2\n/later 0\n");
    EXPECT_FALSE(read.unsteady);
    EXPECT_FALSE(inputs::unchanged(read.list));
    g_free(after);
    ::unlink((dir + "/inputs-test-program").c_str());
    ::rmdir(dir.c_str());
}
