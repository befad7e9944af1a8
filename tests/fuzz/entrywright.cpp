// The conversion of any file content: blocks that start with their marker and
// the desktop group, and a text that ends in a line feed; no two blocks share a
// file name, and no value makes a block of its own.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "checks.hpp"
#include "common.hpp"
#include "conversion.hpp"

namespace {

bool isMarkerLine(const std::string& line) { return line.starts_with("###  ") || line.starts_with("##T  "); }

// A block opens only after an empty line, and only an input line that is blank
// (a final backslash aside) or starts an entry with "?" makes one; the text
// before the first such line is one block more.
std::size_t mostBlocks(const std::string& content) {
    std::size_t most = 1;
    for (std::string line : common::split(content, '\n')) {
        if (!line.empty() && line.back() == '\\') line.pop_back();
        const std::string trimmed = common::orEmpty(common::chop(line));
        if (trimmed.empty() || trimmed.starts_with("?")) ++most;
    }
    return most;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content =
        common::orEmpty(common::chop(std::string(reinterpret_cast<const char*>(data), size)));
    const std::string text = convertMenuEntries(content);
    if (text.empty()) return 0;
    fuzzcheck::require(text.starts_with("\n###  ") || text.starts_with("\n##T  "), "no marker first", text);
    fuzzcheck::require(text.ends_with("\n"), "no final line feed", text);

    const std::vector<std::string> lines = common::split(text, '\n');
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isMarkerLine(lines[i])) continue;
        fuzzcheck::require(i > 0 && lines[i - 1].empty() && i + 2 < lines.size() &&
                               lines[i + 1] == "[Desktop Entry]" && lines[i + 2] == "Type=Application",
                           "marker line outside a block's head", lines[i]);
        const std::string name = lines[i].substr(5);
        fuzzcheck::require(name.ends_with(".desktop") && name.find('/') == std::string::npos,
                           "file name not a .desktop file of its folder", name);
        fuzzcheck::require(names.insert(name).second, "file name of an earlier block", name);
    }
    fuzzcheck::require(names.size() <= mostBlocks(content), "more blocks than entries", text);
    return 0;
}
