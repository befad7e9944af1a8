/*
 * Cuts a text at each separator, keeping empty pieces.
 */
#include "common.hpp"

namespace common {

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        pieces.emplace_back(text.substr(start, at - start));
    // Also runs after a final separator: "a;" gives "a" and "", empty text one empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace common
