#include "output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace xdgmenu {

namespace {

// "menu" gives ".", "/menu" gives "/" and "a/menu" gives "a".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string failed(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// mkdir -p: each missing folder of the chain is made, the umask deciding its mode.
std::string makeFolders(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? std::string() : failed(folder, ENOTDIR);
    // Only a missing folder is worth making; other errors are reported as they are.
    if (errno != ENOENT) return failed(folder, errno);
    const std::string parent = folderOf(folder);
    // "/" and "." are their own parents, which ends the recursion.
    if (parent != folder) {
        if (std::string failure = makeFolders(parent); !failure.empty()) return failure;
    }
    // EEXIST is accepted because another process may make the folder after the stat above.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return failed(folder, errno);
    return {};
}

// Whether the regular file at path holds exactly text.
bool holds(const std::string& path, const std::string& text) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the fstat below then turns it
    // away. A file that cannot be opened counts as different, so writeFile goes on to write.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == text.size();
    std::size_t done = 0;
    char buffer[65536];
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The file may have shrunk since fstat, so reaching its end is not enough: all of text
            // must have been compared.
            same = n == 0 && done == text.size();
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        // The length test comes first, so a file that grew meanwhile cannot take memcmp past the
        // end of text.
        same = done + got <= text.size() && std::memcmp(buffer, text.data() + done, got) == 0;
        done += got;
    }
    ::close(fd);
    return same;
}

// A write may take only part of the bytes, hence the loop. On false, errno still tells why.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The mode a new file gets from open(2) with 0666: the umask read without changing it for good.
mode_t newFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // A umask of 027 gives 0640.
    return 0666 & ~mask;
}

// A link is written through, to the file it names, rather than replaced by a
// file: also a link whose file does not exist yet (a dotfiles link before the
// first write). Empty for a loop of links.
std::string target(const std::string& path) {
    const std::vector<std::string> chain = linkChain(path);
    return chain.empty() ? std::string() : chain.back();
}

}  // namespace

std::vector<std::string> linkChain(const std::string& path) {
    std::vector<std::string> chain{path};
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(chain.back().c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return chain;
        std::vector<char> name(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(chain.back().c_str(), name.data(), name.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= name.size()) return chain;
        const std::string named(name.data(), static_cast<std::size_t>(n));
        chain.push_back(named.front() == '/' ? named : folderOf(chain.back()) + "/" + named);
    }
    return {};
}

std::string temporaryPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "out/menu" gives "out/.menu.", to which writeFile adds six characters for mkstemp to fill
    // in.
    return folderOf(path) + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
}

FileWrite writeFile(const std::string& givenPath, const std::string& text) {
    if (givenPath.empty() || givenPath.back() == '/') return {false, failed(givenPath, EISDIR)};
    const std::string path = target(givenPath);
    if (path.empty()) return {false, failed(givenPath, ELOOP)};
    if (path.back() == '/') return {false, failed(givenPath, EISDIR)};
    if (std::string failure = makeFolders(folderOf(path)); !failure.empty()) return {false, failure};
    if (holds(path, text)) return {false, ""};

    struct stat old;
    const bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return {false, failed(givenPath, EISDIR)};
    std::string temporary = temporaryPrefix(path) + "XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {false, failed(folderOf(path), errno)};
    temporary = name.data();

    // The old file's mode is kept; a new file gets what the umask gives.
    const mode_t mode = existed ? (old.st_mode & 07777) : newFileMode();
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return {false, failed(givenPath, error)};
    }
    return {true, ""};
}

}  // namespace xdgmenu
