/*
 * Checks where the configuration, data and cache folders are looked for under different settings
 * of HOME and the XDG variables. Each row of a table is put into the process environment by an
 * Environment object, the functions in common are called, and the object's end restores what was
 * there. The environment belongs to the whole process, so tests sharing it must not run at once in
 * several threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common.hpp"

namespace {

const char* const variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_DIRS",
                                 "XDG_DATA_DIRS"};

// Sets each variable (none: unset) and gives the environment back afterwards.
struct Environment {
    std::vector<std::optional<std::string>> saved;
    // The values stand in the order of the variables array, and there must be one for each of its
    // six names, since the loop indexes both lists with the same i. The old value is copied before
    // set runs, because setenv may make the pointer from getenv invalid.
    explicit Environment(const std::vector<std::optional<std::string>>& values) {
        for (std::size_t i = 0; i < std::size(variables); ++i) {
            const char* value = std::getenv(variables[i]);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            set(variables[i], values[i]);
        }
    }
    ~Environment() {
        for (std::size_t i = 0; i < std::size(variables); ++i) set(variables[i], saved[i]);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
};

// The brackets keep apart what a plain join would blur: no folders give "", one folder named by a
// blank gives "[ ]".
std::string joined(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) text += "[" + folder + "]";
    return text;
}

}  // namespace

// Each home's variable wins when set and not empty, as it is (relative too),
// except the cache's, which must be absolute, as must the home it falls back on.
TEST(XdgDirs, HomesFromTheirVariableElseFromHome) {
    const std::nullopt_t unset = std::nullopt;
    struct Case {
        std::optional<std::string> home, config, data, cache;
        std::string configHome, dataHome, cacheHome;
    };
    // A relative cache variable is passed over, not an error: "k" with HOME "/h" gives
    // "/h/.cache". With HOME "rel" no absolute folder is left and the result is empty, while the
    // other two homes still build on "rel".
    const Case cases[] = {
        {"/h", unset, unset, unset, "/h/.config", "/h/.local/share", "/h/.cache"},
        {"/h", "", "", "", "/h/.config", "/h/.local/share", "/h/.cache"},
        {"/h", "/c", "/d", "/k", "/c", "/d", "/k"},
        {"/h", "c", "d", "k", "c", "d", "/h/.cache"},
        {"/h/", "/c/", "/d/", "/k/", "/c/", "/d/", "/k/"},
        {"rel", unset, unset, unset, "rel/.config", "rel/.local/share", ""},
        {"rel", unset, unset, "/k", "rel/.config", "rel/.local/share", "/k"},
        {unset, unset, unset, unset, "/.config", "/.local/share", ""},
        {"", unset, unset, "k", "/.config", "/.local/share", ""},
    };
    for (const Case& c : cases) {
        // The object needs a name to live until the end of this round; an unnamed one would
        // restore the environment before the calls below.
        const Environment environment({c.home, c.config, c.data, c.cache, unset, unset});
        const std::string label = c.home.value_or("(unset)") + " " + c.config.value_or("(unset)") + " " +
                                  c.data.value_or("(unset)") + " " + c.cache.value_or("(unset)");
        EXPECT_EQ(common::configHome(), c.configHome) << label;
        EXPECT_EQ(common::dataHome(), c.dataHome) << label;
        EXPECT_EQ(common::cacheHome(), c.cacheHome) << label;
    }
}

// The folder lists: the default when unset or empty, empty items left out, the rest as written.
TEST(XdgDirs, FolderListsInOrderWithoutEmptyItems) {
    struct Case {
        std::optional<std::string> value;
        std::string configDirs, dataDirs;
    };
    // The default depends on the variable being empty, not on the list: ":" is set and not empty,
    // so it gives no folders at all.
    const Case cases[] = {
        {std::nullopt, "[/etc/xdg]", "[/usr/local/share][/usr/share]"},
        {"", "[/etc/xdg]", "[/usr/local/share][/usr/share]"},
        {"/b:/a/", "[/b][/a/]", "[/b][/a/]"},
        {"::/a::rel:", "[/a][rel]", "[/a][rel]"},
        {":", "", ""},
        {" ", "[ ]", "[ ]"},
    };
    for (const Case& c : cases) {
        const Environment environment({"/h", std::nullopt, std::nullopt, std::nullopt, c.value, c.value});
        EXPECT_EQ(joined(common::configDirs()), c.configDirs) << c.value.value_or("(unset)");
        EXPECT_EQ(joined(common::dataDirs()), c.dataDirs) << c.value.value_or("(unset)");
    }
}
