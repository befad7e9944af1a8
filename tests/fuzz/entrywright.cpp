// The conversion of any file content: blocks that start with their marker and
// the desktop group, and a text that ends in a line feed.
#include <cstdint>

#include "checks.hpp"
#include "common.hpp"
#include "conversion.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content =
        common::orEmpty(common::chop(std::string(reinterpret_cast<const char*>(data), size)));
    const std::string text = convertMenuEntries(content);
    if (text.empty()) return 0;
    fuzzcheck::require(text.starts_with("\n###  ") || text.starts_with("\n##T  "), "no marker first", text);
    fuzzcheck::require(text.ends_with("\n"), "no final line feed", text);
    return 0;
}
