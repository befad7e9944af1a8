/*
 * Checks environment lookup and two path tests against real variables and file system objects. The
 * lookup tests share one process-wide variable, so each sets or unsets it before reading. The path
 * tests each fill a new directory under /tmp, query it and then remove it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "common.hpp"

TEST(Getenv, UnsetAndEmptyBothGiveTheEmptyText) {
    unsetenv("MENU_TEST_VAR");
    EXPECT_EQ(common::getenv("MENU_TEST_VAR"), "");
    setenv("MENU_TEST_VAR", "", 1);
    EXPECT_EQ(common::getenv("MENU_TEST_VAR"), "");
    setenv("MENU_TEST_VAR", " /home/u/ ", 1);
    EXPECT_EQ(common::getenv("MENU_TEST_VAR"), " /home/u/ ");
}

// With 600 letters stored, the plain call returns all 600 and a limit of 511 returns the first
// 511.
TEST(Getenv, CutOnlyWhenAsked) {
    std::string long_value(600, 'h');
    setenv("MENU_TEST_VAR", long_value.c_str(), 1);
    EXPECT_EQ(common::getenv("MENU_TEST_VAR"), long_value);
    EXPECT_EQ(common::getenv("MENU_TEST_VAR", 511), long_value.substr(0, 511));
}

TEST(Exists, AnyObjectLinksFollowed) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char dir_template[] = "/tmp/exists-test-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::string file = dir + "/file";
    std::ofstream(file) << "x";
    // symlink does not need its target to exist, which is how the dangling link is made.
    ASSERT_EQ(symlink((dir + "/missing").c_str(), (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink(file.c_str(), (dir + "/link").c_str()), 0);

    EXPECT_TRUE(common::exists(dir));
    EXPECT_TRUE(common::exists(dir + "/"));
    EXPECT_TRUE(common::exists(file));
    EXPECT_TRUE(common::exists(dir + "/link"));
    EXPECT_FALSE(common::exists(dir + "/dangling"));
    EXPECT_FALSE(common::exists(""));
    // A regular file used as a directory makes the lookup fail, which counts as not existing.
    EXPECT_FALSE(common::exists(file + "/more"));
    EXPECT_FALSE(common::exists(dir + "/missing"));

    // The working directory belongs to the whole process, so it is saved here and restored before
    // the directory is removed. The returned buffer is malloc'ed, hence the copy and free.
    char* start_dir = get_current_dir_name();
    std::string cwd = start_dir;
    free(start_dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_TRUE(common::exists("file"));
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    std::system(("rm -rf " + dir).c_str());
}

TEST(IsRegularFile, OnlyFilesLinksFollowed) {
    char dir_template[] = "/tmp/regular-test-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::string file = dir + "/file";
    std::ofstream(file) << "x";
    ASSERT_EQ(symlink(file.c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/missing").c_str(), (dir + "/dangling").c_str()), 0);
    // A fifo exists yet is not a regular file, so mere existence is not enough to pass.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);

    EXPECT_TRUE(common::isRegularFile(file));
    EXPECT_TRUE(common::isRegularFile(dir + "/link"));
    EXPECT_FALSE(common::isRegularFile(dir));
    EXPECT_FALSE(common::isRegularFile(dir + "/fifo"));
    EXPECT_FALSE(common::isRegularFile("/dev/null"));
    EXPECT_FALSE(common::isRegularFile(dir + "/dangling"));
    EXPECT_FALSE(common::isRegularFile(dir + "/missing"));
    EXPECT_FALSE(common::isRegularFile(""));
    std::system(("rm -rf " + dir).c_str());
}
