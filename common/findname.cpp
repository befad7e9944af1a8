#include <algorithm>
#include <utility>
#include <fnmatch.h>

#include "common.hpp"

namespace common {

namespace {

// find's name of a path: its last component, trailing "/" ignored.
std::string lastComponent(std::string_view path) {
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string_view::npos) return path.empty() ? std::string() : std::string("/");
    std::size_t start = path.rfind('/', end);
    start = start == std::string_view::npos ? 0 : start + 1;
    return std::string(path.substr(start, end + 1 - start));
}

bool hasGlobCharacters(std::string_view text) { return text.find_first_of("*?[\\") != std::string_view::npos; }

int lowestInRange(const TreeIndex& index, std::size_t from, std::size_t to) {
    int k = 0;
    while ((std::size_t{2} << k) <= to - from) ++k;
    return std::min(index.low[k][from], index.low[k][to - (std::size_t{1} << k)]);
}

}  // namespace

TreeIndex indexPaths(std::vector<std::string> paths) {
    TreeIndex index;
    // No menu line can hold a line feed: such a path is never a match.
    std::erase_if(paths, [](const std::string& path) { return path.find('\n') != std::string::npos; });
    index.paths = std::move(paths);
    const std::size_t n = index.paths.size();
    index.names.reserve(n);
    for (const std::string& path : index.paths) index.names.push_back(lowercase(lastComponent(path)));
    index.byName.resize(n);
    for (std::size_t i = 0; i < n; ++i) index.byName[i] = static_cast<int>(i);
    std::sort(index.byName.begin(), index.byName.end(), [&](int a, int b) {
        int order = index.names[a].compare(index.names[b]);
        return order != 0 ? order < 0 : a < b;
    });
    index.low.push_back(index.byName);
    for (std::size_t span = 1; 2 * span <= n; span *= 2) {
        const std::vector<int>& previous = index.low.back();
        std::vector<int> level(n - 2 * span + 1);
        for (std::size_t i = 0; i < level.size(); ++i) level[i] = std::min(previous[i], previous[i + span]);
        index.low.push_back(std::move(level));
    }
    return index;
}

TreeIndex indexTree(const std::string& folder) {
    std::string listing = exec("find " + shellQuote(folder) + " -print0");
    std::vector<std::string> paths;
    if (!listing.empty()) {
        paths = split(listing, '\0');
        paths.pop_back();  // after the last path's terminator
    }
    return indexPaths(std::move(paths));
}

// A plain prefix followed by "*" (what an icon search asks) is a range of the
// names in order; anything else is matched name by name as find does.
std::optional<std::string> firstNameMatch(const TreeIndex& index, std::string_view pattern) {
    if (index.paths.empty()) return std::nullopt;
    if (!pattern.empty() && pattern.back() == '*' && !hasGlobCharacters(pattern.substr(0, pattern.size() - 1))) {
        const std::string prefix = lowercase(pattern.substr(0, pattern.size() - 1));
        auto nameOf = [&](int i) -> const std::string& { return index.names[i]; };
        auto first = std::lower_bound(index.byName.begin(), index.byName.end(), prefix,
                                      [&](int i, const std::string& p) { return nameOf(i) < p; });
        auto last = std::partition_point(first, index.byName.end(),
                                         [&](int i) { return nameOf(i).compare(0, prefix.size(), prefix) == 0; });
        if (first == last) return std::nullopt;
        std::size_t from = static_cast<std::size_t>(first - index.byName.begin());
        std::size_t to = static_cast<std::size_t>(last - index.byName.begin());
        return index.paths[lowestInRange(index, from, to)];
    }
    // The name as found, not made small: fnmatch folds case itself, but tests
    // classes such as [[:upper:]] on the byte as it stands.
    const std::string wanted(pattern);
    for (const std::string& path : index.paths)
        if (fnmatch(wanted.c_str(), lastComponent(path).c_str(), FNM_CASEFOLD) == 0) return path;
    return std::nullopt;
}

}  // namespace common
