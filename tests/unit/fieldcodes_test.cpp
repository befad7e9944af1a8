/*
 * Feeds command lines with percent codes through the helpers that drop the codes, replace them
 * with an entry's icon, name and file, or wrap the command so that it starts in a given folder.
 * The earlier tests compare the resulting text byte by byte. The later ones run that text through
 * common::exec, so a real shell decides whether the quoting holds. The folder test works in a
 * temporary directory of its own and removes it at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "common.hpp"

TEST(FieldCodes, CodesGoWithOneSpaceOtherBytesStay) {
    // The space that goes is the one after the code: "app %f  two" loses "%f " and keeps the
    // second blank. A percent sign before any other character goes alone, so "foo %x" gives "foo
    // x", while "%%" leaves one.
    const std::pair<const char*, const char*> cases[] = {
        {"firefox %u", "firefox "},
        {"foo %F --bar", "foo --bar"},
        {"mpv -- %U", "mpv -- "},
        {"gimp %U%f", "gimp "},
        {"sh -c \"x %f\"", "sh -c \"x \""},
        {"sh -c 'x %F' y", "sh -c 'x ' y"},
        {"app %f  two", "app  two"},
        {"a%%b", "a%b"},
        {"printf 100%%", "printf 100%"},
        {"%%%f", "%"},
        {"foo %x", "foo x"},
        {"%", ""},
        {"cat 100%", "cat 100"},
        {"echo 50% off", "echo 50 off"},
        {"app %I %K %c %d %D %n %N %v %V %m %M %i %C %k", "app "},
        {"true %f\xc3\xa9", "true \xc3\xa9"},
        {"vim", "vim"},
        {"", ""},
    };
    for (const auto& [command, cleaned] : cases) EXPECT_EQ(common::removeFieldCodes(command), cleaned) << command;
}

TEST(FieldCodes, EntryCodesGiveOneShellWordEach) {
    const common::FieldValues values{"my icon's", "It's \"50%\" $HOME", "/apps/a b.desktop"};
    // Outside quotes a value becomes a single-quoted word. Inside double quotes the expansion
    // closes them, adds that word and opens them again; inside single quotes the value goes in
    // bare, with each ' written as '\''. A backslash before a quote outside quotes keeps it from
    // opening an argument.
    const std::pair<const char*, const char*> cases[] = {
        {"app %i", "app --icon 'my icon'\\''s'"},
        {"app %c --x", "app 'It'\\''s \"50%\" $HOME' --x"},
        {"app %k", "app '/apps/a b.desktop'"},
        {"app %i%c", "app --icon 'my icon'\\''s''It'\\''s \"50%\" $HOME'"},
        {"app %f %k %U", "app '/apps/a b.desktop' "},
        {"app %I %C %K end", "app end"},  // only the small letters are the entry's codes
        {"app %%c %%%c", "app %c %'It'\\''s \"50%\" $HOME'"},
        // inside a quoted argument the value joins it, escaped for its quotes
        {"kmix -qwindowtitle \"%c\" %i", "kmix -qwindowtitle \"\"'It'\\''s \"50%\" $HOME'\"\" --icon 'my icon'\\''s'"},
        {"sh -c 'echo %c' x", "sh -c 'echo It'\\''s \"50%\" $HOME' x"},
        {"a \"%k\" '%k' \\\"%k\\'%k", "a \"\"'/apps/a b.desktop'\"\" '/apps/a b.desktop' \\\"'/apps/a b.desktop'\\''/apps/a b.desktop'"},
        {"a \"x\\\"%k\" '\\'%k", "a \"x\\\"\"'/apps/a b.desktop'\"\" '\\''/apps/a b.desktop'"},
    };
    for (const auto& [command, expanded] : cases)
        EXPECT_EQ(common::expandFieldCodes(command, values), expanded) << command;
}

TEST(FieldCodes, EntryCodesWithoutValueGoLikeTheOthers) {
    for (const char* command : {"app %i --x", "app %c --x", "app %k --x"})
        EXPECT_EQ(common::expandFieldCodes(command, {}), "app --x") << command;
    // The empty icon takes its following space along, so only the name is left.
    EXPECT_EQ(common::expandFieldCodes("app %i %c", {"", "Name", ""}), "app 'Name'");
}

TEST(FieldCodes, FolderGoesToTheShellApartFromTheCommand) {
    EXPECT_EQ(common::startIn("", "app 'x'"), "app 'x'");
    // The folder travels as $0, so its characters never become part of the script, and && keeps
    // the program from starting when cd fails.
    EXPECT_EQ(common::startIn("/srv/it's", "app 'x'"), "sh -c 'cd \"$0\" && exec \"$@\"' '/srv/it'\\''s' app 'x'");
    // relative: from the working folder, never CDPATH's or cd's "-"
    EXPECT_EQ(common::startIn("-", "app"), "sh -c 'cd \"$0\" && exec \"$@\"' './-' app");
    // Here exec "$@" would not do, as there are two commands: the whole text goes as one word to a
    // second shell.
    EXPECT_EQ(common::startIn("/srv", "a; b"), "sh -c 'cd \"$0\" && exec /bin/sh -c \"$1\"' '/srv' 'a; b'");
}

TEST(FieldCodes, FolderCommandStartsTheProgramThereOrNotAtAll) {
    char work[] = "/tmp/fieldcodes-XXXXXX";
    ASSERT_TRUE(mkdtemp(work));
    const std::string folder = std::string(work) + "/it's $(x) -P";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(common::exec(common::startIn(folder, "pwd")), folder + "\n");
    EXPECT_EQ(common::exec(common::startIn(folder + "/gone", "echo ran") + " 2>/dev/null"), "");
    // More than one command, and a redirection, all run there.
    EXPECT_EQ(common::exec(common::startIn(folder, "pwd; pwd > out; cat out")), folder + "\n" + folder + "\n");
    // rmdir removes only empty folders, so the file goes first.
    unlink((folder + "/out").c_str());
    rmdir(folder.c_str());
    rmdir(work);
}

TEST(FieldCodes, ShellGetsEachValueAsWritten) {
    const common::FieldValues values{"ic'on", "It's \"5$\" `x` \\", "/a b"};
    // printf repeats its format for each argument, so the brackets show where the shell split the
    // words: %i gives two, --icon and the icon.
    const std::pair<const char*, const char*> cases[] = {
        {"printf [%%s] %c %i", "[It's \"5$\" `x` \\][--icon][ic'on]"},
        {"printf [%%s] \"title: %c\" 'file: %k'", "[title: It's \"5$\" `x` \\][file: /a b]"},
        {"printf [%%s] x%cx", "[xIt's \"5$\" `x` \\x]"},
    };
    for (const auto& [command, words] : cases)
        EXPECT_EQ(common::exec(common::expandFieldCodes(command, values)), words) << command;
}
