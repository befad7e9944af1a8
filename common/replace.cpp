#include "common.hpp"

namespace common {

// Left to right, without overlap; the inserted text is never searched again.
Text replace(Arg text, Arg old, Arg replacement) {
    if (!text) return std::nullopt;
    if (!old || !replacement || text->empty() || old->empty()) return std::string(*text);
    std::string result;
    result.reserve(text->size());
    std::size_t scan = 0;
    for (std::size_t at; (at = text->find(*old, scan)) != std::string_view::npos; scan = at + old->size()) {
        result.append(*text, scan, at - scan);
        result += *replacement;
    }
    result.append(*text, scan);
    return result;
}

}  // namespace common
