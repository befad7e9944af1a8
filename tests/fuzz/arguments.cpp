// The argument line of an argument vector (the input cut at zero bytes) and its
// words: as many words as spaces plus one, joining back to the line.
#include <cstdint>
#include <vector>

#include "checks.hpp"
#include "common.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> elements = common::split(input, '\0');
    std::vector<const char*> argv;
    for (const std::string& e : elements) argv.push_back(e.c_str());
    const std::string line = common::argumentLine(static_cast<int>(argv.size()), argv.data());
    const std::vector<std::string> words = common::splitArgumentLine(line);
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) joined += (i ? " " : "") + words[i];
    fuzzcheck::require(joined == line, "words do not join back to the line", line);
    // A lone empty element makes an empty line, which has no words.
    if (!line.empty()) fuzzcheck::require(words.size() >= argv.size(), "fewer words than elements", line);
    return 0;
}
