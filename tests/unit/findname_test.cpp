/*
 * Holds the name matcher against the system's own find -iname. The first test builds a folder tree
 * on disk, indexes it once per spelling of the start folder and asks both for the first match of
 * each pattern. The second uses hand-made path lists, where the walking order is known, and a
 * folder that does not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common.hpp"

namespace {

// A tree with names that trip a careless matcher: case, glob characters,
// blanks, dots, a matching folder ahead of a matching file.
std::string makeTree() {
    // mkdtemp writes the final name into this array, so it cannot be a string literal. The tree
    // sits one level down, in "Icons", so that patterns such as "ICO*" can match the start folder
    // itself.
    char dir_template[] = "/tmp/findname-test-XXXXXX";
    std::string root = std::string(mkdtemp(dir_template)) + "/Icons";
    // With set -e a failing step ends the script with a non-zero status, which the check below
    // reports.
    std::string script = "set -e; mkdir -p '" + root + "'; cd '" + root + "'; " +
                         "mkdir -p hicolor/48x48/apps 'my folder' Firefox-dir sub/deeper; "
                         "touch hicolor/48x48/apps/firefox.png hicolor/48x48/apps/FireFox.XPM "
                         "'hicolor/48x48/apps/a*b.png' 'hicolor/48x48/apps/q?.png' 'hicolor/48x48/apps/[x].png' "
                         "'my folder/my icon.png' .hidden.png sub/deeper/firefox-esr.svg 'back\\slash.png' "
                         "'semi;colon.png' \"it's.png\"";
    EXPECT_EQ(std::system(script.c_str()), 0);
    return root;
}

}  // namespace

TEST(FirstNameMatch, AgreesWithFindInameOnTrickyNames) {
    const std::string root = makeTree();
    // Names are compared without their folders, so "hicolor/48x48*" finds nothing although such a
    // path exists. The empty pattern finds nothing either, and "*" already matches the start
    // folder.
    const char* patterns[] = {
        "firefox*", "FIREFOX*", "fire*", "f*", "icons*", "ICO*", "my icon*", "my*", "a*b*", "a\\*b*", "q?*",
        "q\\?*", "[x]*", "\\[x]*", ".hid*", "*.svg", "zzz*", "hicolor/48x48*", "back\\\\slash*", "semi;colon*",
        "it's*", "", "*", "sub*", "deeper", "[[:upper:]]*", "[[:lower:]]*", "*[[:upper:]][[:upper:]][[:upper:]]",
    };
    // find prints paths beginning with the start as it was given, so the final slash has to
    // survive in the index too.
    for (const std::string& start : {root, root + "/"}) {
        const common::TreeIndex index = common::indexTree(start);
        for (const char* pattern : patterns) {
            // -quit stops at the first match, so the index must list paths in the same order as
            // find walks them, not sorted.
            std::string expected = common::exec("find " + common::shellQuote(start) + " -iname " +
                                                common::shellQuote(pattern) + " -print -quit 2>/dev/null");
            if (!expected.empty() && expected.back() == '\n') expected.pop_back();
            EXPECT_EQ(common::orEmpty(common::firstNameMatch(index, pattern)), expected)
                << "start " << start << ", pattern " << pattern;
        }
    }
    // Cutting at the last slash removes the temporary folder along with "Icons" inside it.
    std::system(("rm -rf " + common::shellQuote(root.substr(0, root.rfind('/')))).c_str());
}

TEST(FirstNameMatch, MissingFolderAndPathsInWalkingOrder) {
    testing::internal::CaptureStderr();
    const common::TreeIndex missing = common::indexTree("/nonexistent-folder-xyz/");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(missing.paths.empty());
    EXPECT_EQ(common::firstNameMatch(missing, "a*"), std::nullopt);

    // The first in walking order wins, whatever the name order.
    const common::TreeIndex index = common::indexPaths({"/i/", "/i/b-zz", "/i/b-aa", "/i/B", "/i/c/b-a"});
    // "/i/b-aa" and "/i/B" match as well but come later in the list.
    EXPECT_EQ(common::firstNameMatch(index, "b*"), "/i/b-zz");
    EXPECT_EQ(common::firstNameMatch(index, "b-a*"), "/i/b-aa");
    // The final slash is no part of the name: "/i/" counts as "i".
    EXPECT_EQ(common::firstNameMatch(index, "i*"), "/i/");
    EXPECT_EQ(common::firstNameMatch(index, "c/*"), std::nullopt);

    // A name with a line feed cannot stand in a menu line: it never matches.
    const common::TreeIndex forged = common::indexPaths({"/i/zz\nMisc^x^^evil^e.png", "/i/zzz"});
    EXPECT_EQ(common::firstNameMatch(forged, "zz*"), "/i/zzz");
    EXPECT_EQ(common::firstNameMatch(forged, "*evil*"), std::nullopt);
}
