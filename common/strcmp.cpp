#include "common.hpp"

namespace common {

// Bytes compare as unsigned values; a null text sorts below every present text.
int strcmp(Arg a, Arg b) {
    if (!a && !b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    int order = a->compare(*b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace common
