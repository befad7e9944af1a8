// Numbers and texts as bytes, for the files the cache keeps: a number as 8
// bytes, low byte first; a text as its length, then its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace packed {

// The bytes are put together first and appended at once: a run's list has
// thousands of inputs of ten numbers each.
inline void putNumber(std::string& out, std::uint64_t n) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((n >> (8 * i)) & 0xff);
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
    n = 0;
    for (int i = 0; i < 8; ++i) n |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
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
