#include "common.hpp"

namespace common {

// A missing or negative length, or one past the end, runs to the end of the text.
// Positions below 1 are never passed; they are treated as 1.
std::string mid(Arg text, long position, std::optional<long> length) {
    if (!text) return std::string();
    std::size_t start = position < 1 ? 0 : static_cast<std::size_t>(position - 1);
    if (start >= text->size()) return std::string();
    std::size_t count = std::string_view::npos;
    if (length && *length >= 0) count = static_cast<std::size_t>(*length);
    return std::string(text->substr(start, count));
}

}  // namespace common
