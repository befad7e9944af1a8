/*
 * Loads whole files into memory as either text or a failure message, and cuts exclude text into
 * numbered globs. Both public readers share one helper; they differ in that an absent exclude file
 * gives an empty result without a failure.
 */
#include "userfiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common.hpp"

namespace xdgmenu {

namespace {

// Only a regular file is read: a FIFO or a device could keep the run waiting
// for ever. Opened without blocking, so that a FIFO is refused, not waited on.
FileText readRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::string(), path + ": " + std::strerror(errno)};
    FileText result;
    struct stat info;
    // Asked of the open descriptor, so the type checked is that of the very file read below.
    if (::fstat(fd, &info) != 0) {
        result.failure = path + ": " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.failure = path + ": not a regular file";
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result.failure = path + ": " + std::strerror(errno);
            if (n <= 0) break;
            result.text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // A read that fails midway has already appended text; a failure must not come with part of a
    // file.
    if (!result.failure.empty()) result.text.clear();
    return result;
}

}  // namespace

std::string excludeFilePath(const std::string& configHome) { return configHome + "/wm-xdgmenu/exclude"; }

FileText readExcludeFile(const std::string& path) {
    struct stat info;
    // lstat does not follow a link, so a dangling one counts as present and its failed open is
    // reported.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
    return readRegularFile(path);
}

std::vector<ExcludeGlob> excludeGlobs(std::string_view text) {
    std::vector<ExcludeGlob> globs;
    int number = 0;
    for (const std::string& line : common::split(text, '\n')) {
        // Counted before the skip, so blank and comment lines keep the numbers true to the file.
        ++number;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        // For "  foo* " first is 2 and the last kept character 5, giving 5 + 1 - 2 = 4 characters.
        globs.push_back({line.substr(first, line.find_last_not_of(" \t\r") + 1 - first), number});
    }
    return globs;
}

FileText readItemsFile(const std::string& path) { return readRegularFile(path); }

}  // namespace xdgmenu
