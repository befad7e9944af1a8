#include <gtest/gtest.h>

#include <utility>

#include "common.hpp"

TEST(FieldCodes, CodesGoWithOneSpaceOtherBytesStay) {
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
