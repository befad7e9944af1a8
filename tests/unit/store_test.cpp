#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "store.hpp"

namespace {

std::string listing(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.' || e->d_name[1] == 't') names.push_back(e->d_name);  // .tmp- files too
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

void writeFile(const std::string& path, const std::string& bytes, long seconds) {
    std::ofstream(path, std::ios::binary) << bytes;
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Entry names 0000000000000a00 .. 0000000000000a20, oldest first.
std::string oldName(int i) {
    char name[17];
    std::snprintf(name, sizeof name, "0000000000000a%02x", i);
    return name;
}

}  // namespace

// The folder is opened, then the folder it is in is swapped for a link to a
// folder of the same layout: the entry, the pruning and the lookup all stay in
// the folder that was opened, and the other one is left as it was.
TEST(Store, AFolderSwappedForALinkAfterTheOpenIsNeverUsed) {
    char work[] = "/tmp/store-XXXXXX";
    ASSERT_TRUE(mkdtemp(work));
    const std::string root = work;
    std::string expectedOther;
    for (const std::string& base : {root + "/cache", root + "/other"}) {
        ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((base + "/wm-xdgmenu").c_str(), 0700), 0);
        for (int i = 0; i < 33; ++i) writeFile(base + "/wm-xdgmenu/" + oldName(i), "old", 1'000'000 + i);
    }
    expectedOther = listing(root + "/other/wm-xdgmenu");

    const int folder = cache::openFolder(root + "/cache/wm-xdgmenu");
    ASSERT_GE(folder, 0);
    ASSERT_EQ(rename((root + "/cache").c_str(), (root + "/moved").c_str()), 0);
    ASSERT_EQ(symlink((root + "/other").c_str(), (root + "/cache").c_str()), 0);

    const std::string key = std::string("a run\0key", 9);
    cache::keepIn(folder, key, cache::encodeEntry(key, {}, {"menu\n", "notice\n"}));
    EXPECT_EQ(listing(root + "/other/wm-xdgmenu"), expectedOther);
    // 33 old entries and the new one: the two oldest go, 32 stay.
    const std::string kept = listing(root + "/moved/wm-xdgmenu");
    std::string expectedKept;
    for (int i = 2; i < 33; ++i) expectedKept += oldName(i) + "\n";
    ASSERT_EQ(kept.size(), expectedKept.size() + 17);
    const std::string added = kept.substr(kept.size() - 17, 16);  // its name is its key's hash, above every old one
    EXPECT_EQ(kept, expectedKept + added + "\n");

    // The other folder's entry of the same name is another run's: never given.
    writeFile(root + "/other/wm-xdgmenu/" + added, cache::encodeEntry(key, {}, {"other\n", ""}), 2'000'000);
    const std::optional<cache::Stored> stored = cache::lookupIn(folder, key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->out, "menu\n");
    EXPECT_EQ(stored->errors, "notice\n");
    close(folder);
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

// Only a real folder is opened: not a link to one at the end of the path, not a file.
TEST(Store, OnlyARealFolderIsOpened) {
    char work[] = "/tmp/store-XXXXXX";
    ASSERT_TRUE(mkdtemp(work));
    const std::string root = work;
    ASSERT_EQ(mkdir((root + "/real").c_str(), 0700), 0);
    ASSERT_EQ(symlink("real", (root + "/link").c_str()), 0);
    writeFile(root + "/file", "", 1);
    const struct {
        const char* name;
        bool opened;
    } cases[] = {{"real", true}, {"real/", true}, {"link", false}, {"file", false}, {"missing", false}, {"", false}};
    for (const auto& c : cases) {
        const int fd = cache::openFolder(*c.name ? root + "/" + c.name : std::string());
        EXPECT_EQ(fd >= 0, c.opened) << c.name;
        if (fd >= 0) close(fd);
    }
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}
