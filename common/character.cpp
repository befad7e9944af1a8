#include "common.hpp"

namespace common {

// Code 0 gives the empty text: a text never holds a zero byte.
std::string character(int code) {
    char byte = static_cast<char>(code & 0xFF);
    return byte == 0 ? std::string() : std::string(1, byte);
}

}  // namespace common
