#include <cstring>

#include "common.hpp"

namespace common {

namespace {
bool needsQuotes(const char* element) { return std::strpbrk(element, " \t") != nullptr; }
}  // namespace

// Elements holding a blank are wrapped in double quotes; nothing inside is escaped.
// The first pass sizes the line exactly so the second never reallocates.
std::string argumentLine(int argc, const char* const* argv) {
    std::size_t size = 1;
    for (int i = 0; i < argc; ++i) size += std::strlen(argv[i]) + 1 + (needsQuotes(argv[i]) ? 2 : 0);
    std::string line;
    line.reserve(size);
    for (int i = 0; i < argc; ++i) {
        bool quoted = needsQuotes(argv[i]);
        if (quoted) line += '"';
        line += argv[i];
        if (quoted) line += '"';
        if (i + 1 < argc) line += ' ';
    }
    return line;
}

// Cut at spaces only; quotes mean nothing here.
std::vector<std::string> splitArgumentLine(std::string_view line) {
    if (line.empty()) return {};
    return split(line, ' ');
}

}  // namespace common
