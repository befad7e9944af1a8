#include "store.hpp"

#include "packed.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common.hpp"

extern char** environ;

namespace cache {

namespace {

// The first line of every entry; another layout is another line.
constexpr std::string_view magic = "wm-xdgmenu cache 1\n";
// Entries beyond this many are removed, oldest first: a key changes with the
// environment, so that runs from many terminals would pile up.
constexpr std::size_t keptEntries = 32;
constexpr std::uint64_t largestEntry = 1ull << 30;

std::uint64_t hash(std::string_view bytes) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x94d049bb133111ebull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

// The folder, or empty when there is none to use (no absolute cache or home folder).
std::string folderPath(const std::string& cacheHome) { return cacheHome.empty() ? cacheHome : cacheHome + "/wm-xdgmenu"; }

// The folder that must already be there for the cache to be made in it: the
// one the cache home is in (the home, unless XDG_CACHE_HOME names another). A
// missing home (HOME=/nonexistent, as Debian's system users have) is never made.
std::string anchor(std::string cacheHome) {
    while (cacheHome.size() > 1 && cacheHome.back() == '/') cacheHome.pop_back();
    const std::size_t slash = cacheHome.rfind('/');
    return slash == 0 ? "/" : cacheHome.substr(0, slash);
}

// Makes the cache home's folder, and its missing parents below the anchor,
// readable by the user alone, and opens it.
int madeAndOpened(const std::string& cacheHome) {
    const std::string path = folderPath(cacheHome);
    if (const int fd = openFolder(path); fd >= 0) return fd;
    struct stat info;
    if (::stat(anchor(cacheHome).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
    return openFolder(path);
}

// Closes the folder on every way out.
struct Opened {
    int fd;
    ~Opened() {
        if (fd >= 0) ::close(fd);
    }
};

std::string entryName(const std::string& key) {
    static constexpr char digits[] = "0123456789abcdef";
    std::uint64_t h = hash(key);
    std::string name(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<std::size_t>(i)] = digits[h & 15];
    return name;
}

bool isEntryName(std::string_view name) {
    return name.size() == 16 && name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Leaves the newest entries, and removes temporary files a killed run left.
void prune(int folder) {
    // A descriptor of its own: closedir closes it, and its reading position is its own.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    std::vector<std::pair<std::int64_t, std::string>> entries;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat info;
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (isEntryName(name)) entries.push_back({info.st_mtim.tv_sec, name});
        else if (name.starts_with(".tmp-") && now - info.st_mtim.tv_sec > 3600) ::unlinkat(folder, name.c_str(), 0);
    }
    if (entries.size() > keptEntries) {
        std::sort(entries.begin(), entries.end());
        for (std::size_t i = 0; i + keptEntries < entries.size(); ++i)
            ::unlinkat(folder, entries[i].second.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace

std::string key(int argc, const char* const* argv) {
    std::string k = "wm-xdgmenu " + std::string(common::version);
    k += '\0';
    for (unsigned id : {::getuid(), ::geteuid(), ::getgid(), ::getegid()}) packed::putNumber(k, id);
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return std::string();  // gone or too long: no cache
    packed::putText(k, cwd);
    packed::putNumber(k, static_cast<std::uint64_t>(argc));
    for (int i = 0; i < argc; ++i) packed::putText(k, argv[i]);
    for (char** e = environ; e && *e; ++e) packed::putText(k, *e);
    return k;
}

std::string encodeEntry(const std::string& key, const std::vector<inputs::Input>& list, const Stored& run) {
    std::string out(magic);
    packed::putText(out, key);
    inputs::encode(list, out);
    packed::putText(out, run.out);
    packed::putText(out, run.errors);
    packed::putNumber(out, hash(out));
    return out;
}

namespace {

// Where an entry's parts lie in its bytes.
struct Parts {
    std::string_view list, out, errors;
};

std::optional<Parts> partsOf(std::string_view bytes, const std::string& key) {
    if (bytes.size() < magic.size() + 8 || !bytes.starts_with(magic)) return std::nullopt;
    std::string_view checked = bytes.substr(0, bytes.size() - 8);
    std::string_view sum = bytes.substr(bytes.size() - 8);
    std::uint64_t stored = 0;
    if (!packed::getNumber(sum, stored) || stored != hash(checked)) return std::nullopt;
    std::string_view in = checked.substr(magic.size());
    std::string_view storedKey, out, errors;
    if (!packed::getText(in, storedKey) || storedKey != key) return std::nullopt;
    const std::optional<std::string_view> listed = inputs::listBytes(in);
    if (!listed || !packed::getText(in, out) || !packed::getText(in, errors) || !in.empty()) return std::nullopt;
    return Parts{*listed, out, errors};
}

}  // namespace

std::optional<Stored> decodeEntry(std::string_view bytes, const std::string& key, std::string_view& list) {
    const std::optional<Parts> parts = partsOf(bytes, key);
    if (!parts) return std::nullopt;
    list = parts->list;
    return Stored{std::string(parts->out), std::string(parts->errors)};
}

int openFolder(const std::string& path) {
    if (path.empty()) return -1;
    // O_PATH: a folder the user may search and write but not list still takes entries.
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()) return fd;
    ::close(fd);
    return -1;
}

std::optional<Stored> lookupIn(int folder, const std::string& key) {
    if (key.empty() || folder < 0) return std::nullopt;
    const int fd = ::openat(folder, entryName(key).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info;
    std::string bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        static_cast<std::uint64_t>(info.st_size) <= largestEntry) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    const std::optional<Parts> parts = partsOf(bytes, key);
    if (!parts || !inputs::unchangedEncoded(parts->list)) return std::nullopt;
    // The output is most of the entry: the entry's own bytes, moved down to
    // it, rather than a copy.
    std::string errors(parts->errors);
    const std::size_t outAt = static_cast<std::size_t>(parts->out.data() - bytes.data());
    const std::size_t outSize = parts->out.size();
    bytes.resize(outAt + outSize);
    bytes.erase(0, outAt);
    return Stored{std::move(bytes), std::move(errors)};
}

std::optional<Stored> lookup(const std::string& key) {
    if (key.empty()) return std::nullopt;
    const Opened folder{openFolder(folderPath(common::cacheHome()))};
    return lookupIn(folder.fd, key);
}

void keepIn(int folder, const std::string& key, const std::string& entry) {
    if (key.empty() || folder < 0) return;
    // A name of its own for each run: two runs at once each write their file
    // whole, and the last rename wins.
    const std::string name = entryName(key);
    const std::string temporary = ".tmp-" + name + "-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const bool written = writeAll(fd, entry);
    if (::close(fd) != 0 || !written || ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return;
    }
    prune(folder);
}

void store(const std::string& key, const inputs::Inputs& read, std::int64_t startSeconds, std::int64_t startNs,
           const Stored& run) {
    if (key.empty() || read.unsteady || read.messages || !inputs::settled(read, startSeconds, startNs)) return;
    const std::string cacheHome = common::cacheHome();
    if (cacheHome.empty()) return;
    const Opened folder{madeAndOpened(cacheHome)};
    if (folder.fd < 0) return;
    // Files of one folder side by side, so that the check looks each folder up once.
    std::vector<inputs::Input> list = read.list;
    const auto folderAndName = [](const inputs::Input& input) {
        const std::string_view path = input.path;
        const std::size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? std::pair(std::string_view(), path)
                                               : std::pair(path.substr(0, slash), path.substr(slash + 1));
    };
    std::sort(list.begin(), list.end(),
              [&](const inputs::Input& a, const inputs::Input& b) { return folderAndName(a) < folderAndName(b); });
    keepIn(folder.fd, key, encodeEntry(key, list, run));
}

}  // namespace cache
