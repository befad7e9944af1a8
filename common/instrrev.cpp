#include "common.hpp"

namespace common {

// Overlapping occurrences count: the last "aa" in "aaa" starts at 2.
long instrrev(Arg text, Arg pattern) {
    if (!text || !pattern) return 0;
    std::size_t at = text->rfind(*pattern);
    return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

}  // namespace common
