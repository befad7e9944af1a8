/*
 * Checks the path from an icon value to what a menu gets: the value is cut to a theme name, then
 * looked up in a fixture icon tree, giving Fluxbox a bracketed path or a bare name and Openbox a
 * file path or nothing. The lookup tests set the environment before they build a theme, because
 * the folders are read only once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "icons.hpp"

namespace {

const std::string data = FIXTURES_DIR "/xdg/data";
// Built from data, so it has to stay below it: globals in one file are initialised in order.
const std::string apps24 = data + "/icons/hicolor/24x24/apps/";
const std::string scalable = data + "/icons/hicolor/scalable/apps/";

// The toolkit reads its icon folders from the environment once, when the
// first theme is made: point them at the fixture tree before that.
void useFixtureIcons() {
    setenv("XDG_DATA_DIRS", data.c_str(), 1);
    setenv("XDG_DATA_HOME", FIXTURES_DIR "/xdg/data-home", 1);
    // Keeps icons in the home of whoever runs the test from changing the results.
    setenv("HOME", FIXTURES_DIR "/empty", 1);
}

}  // namespace

TEST(ThemeIconName, OnlyAFinalImageExtensionIsCut) {
    // Case does not matter and one extension at most goes: "a.png.png" keeps its first ".png",
    // while ".10" and ".jpg" are not cut.
    const std::pair<const char*, const char*> cases[] = {
        {"firefox", "firefox"},
        {"firefox.png", "firefox"},
        {"firefox.PNG", "firefox"},
        {"firefox.Xpm", "firefox"},
        {"firefox.svg", "firefox"},
        {"firefox.SVGZ", "firefox"},
        {"org.xfce.mousepad", "org.xfce.mousepad"},
        {"org.xfce.mousepad.png", "org.xfce.mousepad"},
        {"com.github.xournalpp.xournalpp", "com.github.xournalpp.xournalpp"},
        {"gimp-2.10", "gimp-2.10"},
        {"urxvt_48x48.xpm", "urxvt_48x48"},
        {"a.png.png", "a.png"},
        {"photo.jpg", "photo.jpg"},
        {"name.pngx", "name.pngx"},
        {"trailing.", "trailing."},
        {".png", ""},
        {"", ""},
    };
    for (const auto& [icon, name] : cases) EXPECT_EQ(xdgmenu::themeIconName(icon), name) << icon;
}

TEST(Icons, FluxboxAndOpenboxFindReverseDnsNamesInTheTheme) {
    useFixtureIcons();
    xdgmenu::IconTheme theme(0, "");
    // icon value, Fluxbox's resolved icon, Openbox's file
    const std::string mousepad = apps24 + "org.xfce.mousepad.png";
    // An absolute path is bracketed for Fluxbox even if it is missing or a folder, whereas Openbox
    // gets an empty string for both. A name not found falls back to the cut name, so "foo.bar.png"
    // gives "foo.bar".
    const std::string cases[][3] = {
        {"org.xfce.mousepad", "<" + mousepad + ">", mousepad},
        {"org.xfce.mousepad.png", "<" + mousepad + ">", mousepad},
        {"org.xfce.mousepad.PNG", "<" + mousepad + ">", mousepad},
        {"org.xfce.mousepad.svgz", "<" + mousepad + ">", mousepad},
        {"firefox.XPM", "<" + apps24 + "firefox.png>", apps24 + "firefox.png"},
        {"svgonly", "svgonly", scalable + "svgonly.svg"},  // Fluxbox draws no SVG
        {"org.xfce", "org.xfce", ""},
        {"foo.bar.png", "foo.bar", ""},
        {"gimp-2.10", "gimp-2.10", ""},
        {"no-such-icon.png", "no-such-icon", ""},
        {"photo.jpg", "photo.jpg", ""},
        {"/no/such/file.png", "</no/such/file.png>", ""},
        {apps24 + "foo.png", "<" + apps24 + "foo.png>", apps24 + "foo.png"},
        {apps24, "<" + apps24 + ">", ""},  // a folder is no image
    };
    for (const auto& [icon, fluxbox, openbox] : cases) {
        EXPECT_EQ(xdgmenu::resolveFluxboxIcon(theme, icon), fluxbox) << icon;
        EXPECT_EQ(xdgmenu::iconFile(theme, icon, 24, xdgmenu::IconKinds::any), openbox) << icon;
    }
    EXPECT_EQ(xdgmenu::iconFile(theme, "", 24, xdgmenu::IconKinds::any), "");
}

TEST(Icons, NoSvgKeepsScalableFilesOut) {
    useFixtureIcons();
    // With 1 instead of 0 as first argument, the "svgonly" lookup that gave the scalable file
    // above finds nothing, while PNG icons are still found.
    xdgmenu::IconTheme theme(1, "");
    EXPECT_EQ(xdgmenu::resolveFluxboxIcon(theme, "svgonly.svg"), "svgonly");
    EXPECT_EQ(xdgmenu::iconFile(theme, "svgonly", 24, xdgmenu::IconKinds::any), "");
    EXPECT_EQ(xdgmenu::iconFile(theme, "org.xfce.mousepad", 24, xdgmenu::IconKinds::any), apps24 + "org.xfce.mousepad.png");
}
