#include <cstdlib>

#include <sys/stat.h>

#include "common.hpp"

namespace common {

std::string getenv(const std::string& name, std::size_t maxBytes) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::string();
    return std::string(value).substr(0, maxBytes);
}

// Links are followed: a dangling link does not exist.
bool exists(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// Links are followed: a link to a regular file is one.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace common
