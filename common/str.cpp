#include <cmath>
#include <cstdio>

#include "common.hpp"

namespace common {

// Whole numbers as plain integers, anything else as "%g" writes it.
std::string str(double number) {
    char buffer[64];
    if (std::floor(number) == number && std::fabs(number) < 1e18)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(number));
    else
        std::snprintf(buffer, sizeof buffer, "%g", number);
    return buffer;
}

}  // namespace common
