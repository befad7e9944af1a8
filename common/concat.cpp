#include "common.hpp"

namespace common {

std::string concat(std::initializer_list<Arg> texts) {
    std::size_t size = 0;
    bool first = true;
    for (const Arg& t : texts) {
        if (!t && !first) break;
        if (t) size += t->size();
        first = false;
    }
    std::string result;
    result.reserve(size);
    first = true;
    for (const Arg& t : texts) {
        // A null first text counts as empty; a null later text ends the list.
        if (!t && !first) break;
        if (t) result += *t;
        first = false;
    }
    return result;
}

}  // namespace common
