/*
 * Trims spaces, tabs and line ends from both ends of a text, keeping null apart from empty.
 */
#include "common.hpp"

namespace common {

namespace {
bool isTrimByte(char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; }
}  // namespace

Text chop(Arg text) {
    if (!text) return std::nullopt;
    std::string_view t = *text;
    std::size_t first = 0;
    while (first < t.size() && isTrimByte(t[first])) ++first;
    // Stopping at first makes a text of blanks alone come out empty.
    std::size_t end = t.size();
    while (end > first && isTrimByte(t[end - 1])) --end;
    return std::string(t.substr(first, end - first));
}

std::string orEmpty(const Text& text) { return text ? *text : std::string(); }

}  // namespace common
