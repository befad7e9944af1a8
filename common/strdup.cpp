/*
 * Copies a text into an owned string; null stays null.
 */
#include "common.hpp"

namespace common {

Text strdup(Arg text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}

}  // namespace common
