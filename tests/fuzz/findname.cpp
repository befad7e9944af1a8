// The indexed name search finds what a plain walk of the same paths with
// find -iname's rule finds: the first path, in their order, whose last
// component matches the pattern with fnmatch and FNM_CASEFOLD. Paths holding
// a line feed never match. The input is the pattern, then the paths, each
// ended by a zero byte as find -print0 ends them.
#include <fnmatch.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks.hpp"
#include "common.hpp"

namespace {

// find's name of a path: what follows the last "/" once trailing ones are cut;
// a path of slashes only is named "/".
std::string findName(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") return path;
    return path.substr(path.rfind('/') + 1);
}

std::optional<std::string> walkForMatch(const std::vector<std::string>& paths, const std::string& pattern) {
    for (const std::string& path : paths)
        if (path.find('\n') == std::string::npos && fnmatch(pattern.c_str(), findName(path).c_str(), FNM_CASEFOLD) == 0)
            return path;
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> pieces = common::split(std::string(reinterpret_cast<const char*>(data), size), '\0');
    const std::string pattern = pieces.front();
    std::vector<std::string> paths(pieces.begin() + 1, pieces.end());
    if (!paths.empty()) paths.pop_back();  // what follows the last terminator

    const std::optional<std::string> expected = walkForMatch(paths, pattern);
    const std::optional<std::string> found = common::firstNameMatch(common::indexPaths(paths), pattern);
    fuzzcheck::require(found == expected, "indexed search differs from the walk", pattern);
    return 0;
}
