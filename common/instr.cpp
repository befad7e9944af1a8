/*
 * First occurrence as a 1-based position; 0 when missing or either argument is null.
 */
#include "common.hpp"

namespace common {

long instr(Arg text, Arg pattern) {
    if (!text || !pattern) return 0;
    std::size_t at = text->find(*pattern);
    return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

}  // namespace common
