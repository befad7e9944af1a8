#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "datafolders.hpp"

namespace {

const std::string systemFlatpak = "/var/lib/flatpak/exports/share";
const std::string snap = "/var/lib/snapd/desktop";

}  // namespace

// Where each export folder goes, and which are already there; whether the
// system's folders exist on this machine never matters below: they are
// either listed already or added even when absent.
TEST(ExportFolders, FlatpakBeforeTheOthersSnapAfterAndNoneTwice) {
    char work[] = "/tmp/exportfolders-XXXXXX";
    ASSERT_TRUE(mkdtemp(work));
    const std::string with = std::string(work) + "/with", without = std::string(work) + "/without";
    const std::string user = with + "/flatpak/exports/share";
    ASSERT_EQ(std::system(("mkdir -p '" + user + "' '" + without + "'").c_str()), 0);
    const std::string listedSystem = systemFlatpak + "/:/a:" + snap;  // the system's there, one with a "/"

    struct Case {
        std::string dataDirs, home;
        bool evenAbsent;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"", without, true, without + "/flatpak/exports/share:" + systemFlatpak + ":/usr/local/share:/usr/share:" + snap},
        {"/a:/b", without, true, without + "/flatpak/exports/share:" + systemFlatpak + ":/a:/b:" + snap},
        {listedSystem, without, true, without + "/flatpak/exports/share:" + listedSystem},
        {listedSystem, without, false, std::nullopt},  // the user's is not there
        {listedSystem, with, false, user + ":" + listedSystem},
        {listedSystem, with + "/", false, user + ":" + listedSystem},
        {user + "/:" + listedSystem, with, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdgmenu::withExportFolders(c.dataDirs, c.home, c.evenAbsent).dataDirs, c.expected)
            << c.dataDirs << " " << c.home << " " << c.evenAbsent;
    const xdgmenu::ExportFolders checked = xdgmenu::withExportFolders("", with, false);
    ASSERT_EQ(checked.checked.size(), 3u);
    EXPECT_EQ(checked.checked[0].path, user);
    EXPECT_EQ(checked.checked[0].state.kind, inputs::State::folder);
    EXPECT_EQ(checked.checked[1].path, systemFlatpak);
    EXPECT_EQ(checked.checked[2].path, snap);
    std::system(("rm -rf '" + std::string(work) + "'").c_str());
}
