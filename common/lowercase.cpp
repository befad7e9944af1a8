#include "common.hpp"

namespace common {

// ASCII capitals only; no locale is consulted.
std::string lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    return result;
}

}  // namespace common
