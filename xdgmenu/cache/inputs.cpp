#include "inputs.hpp"

#include "packed.hpp"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <set>
#include <utility>

namespace inputs {

namespace {

// The path is copied into the list, or moved there when the caller gives it up.
template <typename Path>
void addState(Inputs& inputs, Path&& path, const State& state) {
    auto [at, added] = inputs.index.try_emplace(path, inputs.list.size());
    if (added) {
        inputs.list.push_back({std::forward<Path>(path), state});
    } else if (!(inputs.list[at->second].state == state)) {
        inputs.unsteady = true;
    }
}

// Folders already walked, by device and inode: a link back up the tree ends there.
using Walked = std::set<std::pair<std::uint64_t, std::uint64_t>>;

void walkTree(Inputs& inputs, const std::string& folder, int depth, int levels, Walked& walked) {
    const State state = stateOf(folder);
    addState(inputs, folder, state);
    if (state.kind != State::folder || depth >= levels || !walked.insert({state.device, state.inode}).second) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Plain files are skipped unlooked-at (an icon theme has thousands); a
        // link or an unknown kind may lead to a folder.
        if (name != "." && name != ".." && e->d_type != DT_REG) names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names)
        if (stateOf(folder + "/" + name).kind == State::folder) walkTree(inputs, folder + "/" + name, depth + 1, levels, walked);
}

}  // namespace

namespace {

State stateFrom(const struct stat& info) {
    State state;
    state.kind = S_ISREG(info.st_mode) ? State::file : S_ISDIR(info.st_mode) ? State::folder : State::other;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = static_cast<std::uint64_t>(info.st_size);
    state.mode = info.st_mode;
    state.modified = info.st_mtim.tv_sec;
    state.modifiedNs = info.st_mtim.tv_nsec;
    state.changed = info.st_ctim.tv_sec;
    state.changedNs = info.st_ctim.tv_nsec;
    return state;
}

State failedState(int error) {
    State state;
    if (error == ENOENT || error == ENOTDIR) return state;
    state.kind = State::unreadable;
    state.error = error;
    return state;
}

// The state of a name in an open folder (AT_FDCWD: a path), links followed.
State stateAt(int folder, const char* name) {
    struct stat info;
    if (::fstatat(folder, name, &info, 0) != 0) return failedState(errno);
    return stateFrom(info);
}

}  // namespace

State stateFromCall(int result, const struct stat& info, int error) {
    return result == 0 ? stateFrom(info) : failedState(error);
}

State stateOf(const std::string& path) { return stateAt(AT_FDCWD, path.c_str()); }

void add(Inputs& inputs, const std::string& path) {
    // One hash of the path whether it is new or not: libraries name the same
    // files and folders again and again.
    auto [at, added] = inputs.index.try_emplace(path, inputs.list.size());
    if (added) inputs.list.push_back({path, stateOf(path)});
}

void add(Inputs& inputs, const std::string& path, const State& state) { addState(inputs, path, state); }

// A list handed over whole (the child's) gives its paths up.
void add(Inputs& inputs, std::string&& path, const State& state) { addState(inputs, std::move(path), state); }

State look(Inputs& inputs, const std::string& path) {
    const State state = stateOf(path);
    addState(inputs, path, state);
    return state;
}

bool exists(Inputs& inputs, const std::string& path) {
    const State::Kind kind = look(inputs, path).kind;
    return kind == State::file || kind == State::folder || kind == State::other;
}

bool isFile(Inputs& inputs, const std::string& path) { return look(inputs, path).kind == State::file; }

void addOpened(Inputs& inputs, const std::string& path, int descriptor) {
    struct stat info;
    if (descriptor < 0 || inputs.index.contains(path)) {
        add(inputs, path);
        return;
    }
    const int result = ::fstat(descriptor, &info);
    addState(inputs, path, stateFromCall(result, info, errno));
}

void addEntry(Inputs& inputs, const std::string& path) {
    // A path recorded already tells by its own state what is there.
    if (inputs.index.contains(path) || !inputs.looked.insert(path).second) return;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) {
        add(inputs, path);
        return;
    }
    add(inputs, slash == 0 ? "/" : path.substr(0, slash));
    if (inputs.index.contains(path)) return;
    // One call tells what is there for all but a link, whose state is that of
    // what it leads to.
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return;
    addState(inputs, path, S_ISLNK(info.st_mode) ? stateOf(path) : stateFrom(info));
}

void addTree(Inputs& inputs, const std::string& folder, int levels) {
    Walked walked;
    walkTree(inputs, folder, 0, levels, walked);
}

namespace {

// The folders the loader searches for this program's dlopen of a bare name,
// in its order (the program's run paths, LD_LIBRARY_PATH, the system's
// folders); its cache file, read between the last two, is not among them.
std::vector<std::string> librarySearchFolders() {
    std::vector<std::string> folders;
    void* self = ::dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size;
    if (!self) return folders;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
        if (::dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 && ::dlinfo(self, RTLD_DI_SERINFO, info) == 0)
            for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    ::dlclose(self);
    return folders;
}

}  // namespace

void* openLibrary(Inputs* inputs, const char* name, int flags) {
    if (inputs) {
        for (const std::string& folder : librarySearchFolders()) add(*inputs, folder + "/" + name);
        add(*inputs, "/etc/ld.so.cache");
    }
    return ::dlopen(name, flags);
}

void addLoadedObjects(Inputs& inputs) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) add(inputs, std::string(self, static_cast<std::size_t>(n)));
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0] == '/') add(*static_cast<Inputs*>(data), info->dlpi_name);
            return 0;
        },
        &inputs);
}

namespace {

// Each file is looked up from its folder, opened once for all the files in
// it: a thousand desktop files are a thousand lookups of a short name.
// `next(path, state)` gives the inputs one by one, false after the last.
template <typename Next>
bool unchangedEach(Next next) {
    std::string openFolder;
    int folder = -1;
    std::string name;  // the last part, ended for the call
    std::string_view path;
    State state;
    bool same = true;
    while (same && next(path, state)) {
        const std::size_t slash = path.rfind('/');
        name.assign(slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1));
        State now;
        if (slash == std::string_view::npos || slash == 0 || name.empty() || name == "." || name == "..") {
            now = stateOf(std::string(path));
        } else {
            const std::string_view parent = path.substr(0, slash);
            if (parent != openFolder) {
                if (folder >= 0) ::close(folder);
                openFolder.assign(parent);
                folder = ::open(openFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            }
            now = folder >= 0 ? stateAt(folder, name.c_str()) : stateOf(std::string(path));
        }
        same = now == state;
    }
    if (folder >= 0) ::close(folder);
    return same;
}

}  // namespace

bool unchanged(const std::vector<Input>& list) {
    std::size_t at = 0;
    return unchangedEach([&](std::string_view& path, State& state) {
        if (at == list.size()) return false;
        path = list[at].path;
        state = list[at++].state;
        return true;
    });
}

bool settled(const Inputs& inputs, std::int64_t startSeconds, std::int64_t startNs) {
    for (const Input& input : inputs.list) {
        const State& s = input.state;
        if (s.kind == State::absent || s.kind == State::unreadable) continue;
        // A file system that keeps whole seconds only (its times have no
        // nanoseconds) is given two seconds, any other a few clock ticks.
        const std::int64_t marginNs = s.changedNs == 0 ? 2'000'000'000 : 50'000'000;
        const std::int64_t since = (startSeconds - s.changed) * 1'000'000'000 + (startNs - s.changedNs);
        if (since < marginNs) return false;
    }
    return true;
}

// A state's fixed part: its kind, then nine numbers.
constexpr std::size_t stateBytes = 1 + 9 * 8;

void encode(const std::vector<Input>& list, std::string& out) {
    packed::putNumber(out, list.size());
    for (const Input& input : list) {
        const State& s = input.state;
        packed::putText(out, input.path);
        char fixed[stateBytes];
        fixed[0] = static_cast<char>(s.kind);
        char* at = fixed + 1;
        for (std::uint64_t n : {s.device, s.inode, s.size, s.mode, static_cast<std::uint64_t>(s.modified),
                                static_cast<std::uint64_t>(s.modifiedNs), static_cast<std::uint64_t>(s.changed),
                                static_cast<std::uint64_t>(s.changedNs), static_cast<std::uint64_t>(s.error)}) {
            packed::storeNumber(at, n);
            at += 8;
        }
        out.append(fixed, stateBytes);
    }
}

namespace {

// One path and its state from the front of the bytes, moved past them;
// false when they are not a whole one.
bool getInput(std::string_view& in, std::string_view& path, State& s) {
    if (!packed::getText(in, path) || in.size() < stateBytes || static_cast<unsigned char>(in[0]) > State::unreadable)
        return false;
    s.kind = static_cast<State::Kind>(in[0]);
    in.remove_prefix(1);
    std::uint64_t n[9];
    for (std::uint64_t& value : n) packed::getNumber(in, value);
    s.device = n[0];
    s.inode = n[1];
    s.size = n[2];
    s.mode = n[3];
    s.modified = static_cast<std::int64_t>(n[4]);
    s.modifiedNs = static_cast<std::int64_t>(n[5]);
    s.changed = static_cast<std::int64_t>(n[6]);
    s.changedNs = static_cast<std::int64_t>(n[7]);
    s.error = static_cast<int>(n[8]);
    return true;
}

// Each path of an encoded list with its state, in order, given to `take`;
// false, with the bytes left as they were, when they are not a whole list.
template <typename Take>
bool eachEncoded(std::string_view& bytes, Take take) {
    std::string_view in = bytes;
    std::uint64_t count = 0;
    if (!packed::getNumber(in, count) || count > in.size()) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view path;
        State s;
        if (!getInput(in, path, s)) return false;
        take(path, s);
    }
    bytes = in;
    return true;
}

}  // namespace

std::optional<std::vector<Input>> decode(std::string_view& bytes) {
    std::vector<Input> list;
    std::string_view in = bytes;
    std::uint64_t count = 0;
    if (packed::getNumber(in, count) && count <= in.size()) list.reserve(count);
    if (!eachEncoded(bytes, [&](std::string_view path, const State& state) {
            list.push_back({std::string(path), state});
        }))
        return std::nullopt;
    return list;
}

std::optional<std::string_view> listBytes(std::string_view& bytes) {
    const std::string_view whole = bytes;
    if (!eachEncoded(bytes, [](std::string_view, const State&) {})) return std::nullopt;
    return whole.substr(0, whole.size() - bytes.size());
}

bool unchangedEncoded(std::string_view bytes) {
    std::uint64_t count = 0;
    if (!packed::getNumber(bytes, count)) return false;
    bool whole = true;
    const bool same = unchangedEach([&](std::string_view& path, State& state) {
        if (count == 0) return false;
        --count;
        return whole = getInput(bytes, path, state);
    });
    return same && whole;
}

void complete(Inputs& inputs) {
    for (const std::string& bytes : inputs.handedOver) {
        std::string_view in = bytes;
        eachEncoded(in, [&](std::string_view path, const State& state) { addState(inputs, std::string(path), state); });
    }
    inputs.handedOver.clear();
}

}  // namespace inputs
