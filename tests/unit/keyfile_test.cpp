#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop.hpp"

// Each value as GLib's key file reader gives it (g_key_file_get_string).
TEST(MenuweaveKeyFile, StringEscapes) {
    const struct {
        std::string raw, meant;
    } cases[] = {
        {"a\\sb\\nc\\td\\re\\\\f", "a b\nc\td\re\\f"},
        {"\\s\\s", "  "},
        // an unknown escape keeps its backslash, \; included outside a list
        {"x\\\"y\\$z\\;w\\a", "x\\\"y\\$z\\;w\\a"},
        {"end\\", "end"},
        {"end\\\\", "end\\"},
        {"end\\\\\\", "end\\"},
        {"\\\\s", "\\s"},
        {"", ""},
        // Debian's emacsclient.desktop
        {"sh -c \"if [ -n \\\\\"\\\\$*\\\\\" ]; then exec emacsclient \\\\\"\\\\$@\\\\\"; fi\" sh %F",
         "sh -c \"if [ -n \\\"\\$*\\\" ]; then exec emacsclient \\\"\\$@\\\"; fi\" sh %F"},
    };
    for (const auto& c : cases) EXPECT_EQ(menuweave::keyFileString(c.raw), c.meant) << c.raw;
}

// Lists cut at each bare ";", "\;" one inside a piece; one final ";" ends the
// list, and the empty pieces between two ";" stay.
TEST(MenuweaveKeyFile, Lists) {
    using List = std::vector<std::string>;
    const struct {
        std::string raw;
        List meant;
    } cases[] = {
        {"", {}},
        {";", {}},
        {"A", {"A"}},
        {"A;B;", {"A", "B"}},
        {"A;;B", {"A", "", "B"}},
        {"A;;", {"A", ""}},
        {";;", {"", ""}},
        {"A\\;B;C", {"A;B", "C"}},
        {"A\\;", {"A;"}},
        {"A\\\\;B", {"A\\", "B"}},
        {"A\\\\;", {"A\\"}},
        {"A\\\\\\;", {"A\\;"}},
        {"X\\sY;Z\\\\W;", {"X Y", "Z\\W"}},
        {"A\\x;B\\", {"A\\x", "B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(menuweave::keyFileList(c.raw), c.meant) << c.raw;
}

// Every key the reader takes is read as a key file means it, each value once:
// the name that %c gives keeps the backslash its \\ made.
TEST(MenuweaveKeyFile, EveryKeyTaken) {
    const std::vector<menuweave::CategoryLine> categories = {{"Text;Tools", "Texts"}, {"Work", "Works"}};
    const menuweave::DesktopEntry e = menuweave::scanDesktopText(
        "[Desktop Entry]\nName=Two\\s\\\\sWords\nGenericName=A\\tB\nExec=run\\s\\\\\\\\ %%\\s%c\nIcon=my\\sicon\n"
        "Path=/a\\sb\nCategories=Other;Text\\;Tools;Work;\n",
        categories, "xterm -e ");
    EXPECT_EQ(e.name, "Two \\sWords");
    EXPECT_EQ(e.genname, "A\tB");
    EXPECT_EQ(e.ico, "my icon");
    EXPECT_EQ(e.cat, "Texts");
    EXPECT_EQ(e.exe, "sh -c 'cd \"$0\" && exec \"$@\"' '/a b' run \\\\ % 'Two \\sWords'");
}
