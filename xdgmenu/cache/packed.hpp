// Numbers and texts as bytes, for the files the cache keeps: a number as 8
// bytes, low byte first; a text as its length, then its bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace packed {

// The number's 8 bytes written at `at`.
inline void storeNumber(char* at, std::uint64_t n) {
    if constexpr (std::endian::native == std::endian::big) n = __builtin_bswap64(n);
    std::memcpy(at, &n, 8);
}

// The bytes are put together first and appended at once: a run's list has
// thousands of inputs of ten numbers each.
inline void putNumber(std::string& out, std::uint64_t n) {
    char bytes[8];
    storeNumber(bytes, n);
    out.append(bytes, 8);
}

inline void putText(std::string& out, std::string_view text) {
    putNumber(out, text.size());
    out += text;
}

// Each takes its value from the front of the bytes and moves them past it;
// false when they are too few.
inline bool getNumber(std::string_view& in, std::uint64_t& n) {
    if (in.size() < 8) return false;
    std::memcpy(&n, in.data(), 8);
    if constexpr (std::endian::native == std::endian::big) n = __builtin_bswap64(n);
    in.remove_prefix(8);
    return true;
}

inline bool getText(std::string_view& in, std::string_view& text) {
    std::uint64_t n = 0;
    if (!getNumber(in, n) || n > in.size()) return false;
    text = in.substr(0, n);
    in.remove_prefix(n);
    return true;
}

}  // namespace packed
