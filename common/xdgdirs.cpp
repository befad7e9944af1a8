/*
 * Works out the XDG base folders from the environment anew at each call, a variable that is unset
 * or empty giving way to its default.
 */
#include "common.hpp"

namespace common {

namespace {

std::string orDefault(const std::string& value, const std::string& fallback) { return value.empty() ? fallback : value; }

// The list's folders in order; empty items (a "::" or a final ":") name none.
std::vector<std::string> folders(const std::string& list) {
    std::vector<std::string> result;
    for (std::string& folder : split(list, ':'))
        if (!folder.empty()) result.push_back(std::move(folder));
    return result;
}

}  // namespace

std::string configHome() { return orDefault(getenv("XDG_CONFIG_HOME"), getenv("HOME") + "/.config"); }

std::string dataHome() { return orDefault(getenv("XDG_DATA_HOME"), getenv("HOME") + "/.local/share"); }

// Only an absolute path is taken here: a relative XDG_CACHE_HOME gives way to HOME, and without an
// absolute HOME the result is empty, which a caller must check for.
std::string cacheHome() {
    const std::string value = getenv("XDG_CACHE_HOME");
    if (!value.empty() && value[0] == '/') return value;
    const std::string home = getenv("HOME");
    return !home.empty() && home[0] == '/' ? home + "/.cache" : std::string();
}

// A value of ":" is not empty, so it keeps the default out and yields no folders.
std::vector<std::string> configDirs() { return folders(orDefault(getenv("XDG_CONFIG_DIRS"), defaultConfigDirs)); }

std::vector<std::string> dataDirs() { return folders(orDefault(getenv("XDG_DATA_DIRS"), defaultDataDirs)); }

}  // namespace common
