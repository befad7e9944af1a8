#pragma once

#include <span>
#include <string>
#include <string_view>

// The whole output for a menu entries file's content (trimmed at both ends):
// one block per entry, each headed by its marker line; empty for no entries.
// With freedesktopCategories, a section becomes the registered categories it
// stands for (freedesktopCategories below) instead of its own words.
std::string convertMenuEntries(const std::string& content, bool freedesktopCategories = false);

// A section of the Debian menu policy and the desktop categories it stands for.
struct SectionCategories {
    std::string_view section;
    std::string_view categories;
};
// Every section the policy lists, each once.
std::span<const SectionCategories> debianSections();
// The categories of a section (a "/" at either end ignored), each followed by
// ";": its row of the table, or
// for another section the main category of its first component, if that has
// one, and X-Debian- followed by the section with "/" and blanks as "-", as
// Debian's menu-xdg names it.
std::string freedesktopCategories(std::string_view section);
