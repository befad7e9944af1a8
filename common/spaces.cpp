/*
 * Builds a run of blanks, empty for zero or negative counts.
 */
#include "common.hpp"

namespace common {

std::string spaces(long count) { return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, ' '); }

}  // namespace common
