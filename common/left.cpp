#include "common.hpp"

namespace common {

// A count below zero or past the end gives the whole text.
Text left(Arg text, long count) {
    if (!text) return std::nullopt;
    if (count < 0 || static_cast<std::size_t>(count) > text->size()) return std::string(*text);
    return std::string(text->substr(0, static_cast<std::size_t>(count)));
}

}  // namespace common
