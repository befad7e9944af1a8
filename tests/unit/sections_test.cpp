#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common.hpp"
#include "conversion.hpp"

namespace {

// The registered main categories; each row must start with one.
const std::set<std::string> mainCategories = {"AudioVideo", "Audio", "Development", "Education", "Game",
                                              "Graphics", "Network", "Office", "Science", "Settings",
                                              "System", "Utility", "Video"};

}  // namespace

// Every section once; each row's categories end in ";", start with a main
// category, hold no Debian section word (Applications, Games, ...) but in an
// X-Debian- name, and that name is the one the section itself gives, so the
// table and the rule for other sections agree.
TEST(EntrywrightSections, EveryRowOfTheTable) {
    std::set<std::string_view> seen;
    for (const SectionCategories& row : debianSections()) {
        SCOPED_TRACE(std::string(row.section));
        EXPECT_TRUE(seen.insert(row.section).second);
        ASSERT_TRUE(row.categories.ends_with(';'));
        const std::vector<std::string> categories =
            common::split(row.categories.substr(0, row.categories.size() - 1), ';');
        EXPECT_EQ(mainCategories.count(categories.front()), 1u) << categories.front();
        std::string debianName = "X-Debian-" + std::string(row.section);
        for (char& c : debianName)
            if (c == '/' || c == ' ') c = '-';
        for (const std::string& c : categories) {
            EXPECT_FALSE(c.empty());
            EXPECT_TRUE(!c.starts_with("X-") || c == debianName) << c;
            for (const std::string_view word : {"Applications", "Games", "Screen", "Help"}) EXPECT_NE(c, word);
        }
    }
    EXPECT_EQ(seen.size(), 57u);
}

TEST(EntrywrightSections, Categories) {
    const struct {
        std::string_view section, categories;
    } cases[] = {
        {"Applications/Editors", "Utility;TextEditor;"},
        {"Games/Card", "Game;CardGame;"},
        {"Window Managers", "System;X-Debian-Window-Managers;"},
        {"Applications/System/Language Environment", "Settings;X-Debian-Applications-System-Language-Environment;"},
        // outside the table: the first component's main category, if any, and the X-Debian- name
        {"Games/Racing", "Game;X-Debian-Games-Racing;"},
        {"Help/Local Pages", "Utility;X-Debian-Help-Local-Pages;"},
        {"Window Managers/Modules", "System;X-Debian-Window-Managers-Modules;"},
        {"Applications/Foo Bar", "X-Debian-Applications-Foo-Bar;"},
        {"Screen", "X-Debian-Screen;"},
        {"Blackbox/Styles", "X-Debian-Blackbox-Styles;"},
        {"/Applications/Editors/", "Utility;TextEditor;"},
        {"Games/Racing//", "Game;X-Debian-Games-Racing;"},
        {"/", ""},
        // sections are compared exactly, case included
        {"applications/editors", "X-Debian-applications-editors;"},
        {"Gameswatch", "X-Debian-Gameswatch;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(freedesktopCategories(c.section), c.categories) << c.section;
}
