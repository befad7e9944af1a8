#include "common.hpp"

namespace common {

namespace {
// Copies the value, writing the replacement of each byte that has one.
template <typename Replacement>
std::string escapeWith(std::string_view value, Replacement replacementOf) {
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value) {
        if (const char* r = replacementOf(c))
            escaped += r;
        else
            escaped += c;
    }
    return escaped;
}
}  // namespace

std::string escapeXml(std::string_view value) {
    return escapeWith(value, [](char c) -> const char* {
        switch (c) {
            case '&': return "&amp;";
            case '<': return "&lt;";
            case '>': return "&gt;";
            case '"': return "&quot;";
            default: return nullptr;
        }
    });
}

std::string escapeIceQuoted(std::string_view value) {
    return escapeWith(value, [](char c) -> const char* { return c == '"' ? "\\\"" : nullptr; });
}

std::string escapeFluxboxLabel(std::string_view value) {
    return escapeWith(value, [](char c) -> const char* { return c == ')' ? "\\)" : nullptr; });
}

std::string escapeFluxboxCommand(std::string_view value) {
    return escapeWith(value, [](char c) -> const char* { return c == '}' ? "\\}" : nullptr; });
}

}  // namespace common
