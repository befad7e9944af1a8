// What the menu library, GIO and GTK+ read, taken from their own calls: this
// program defines the GLib and C library functions they read files and folders
// through, so that their calls come here first (the dynamic linker looks in
// the program before any library), records the path with its state before the
// read, and goes on to the real function. The menu library's menu files,
// merged files, application and directory folders (missing ones too) and
// desktop files, GIO's TryExec and Exec lookups along PATH, GTK+'s icon
// theme files (the icon caches it checks among them, and the icon and theme
// folders it looks at) and gdk-pixbuf's list of
// image loaders are all read this way, so the list is the libraries' own and
// cannot drift from what they read.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <glib.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common.hpp"
#include "inputs.hpp"

namespace {

// Where the reads go; library calls carry no context of ours. Null while
// nothing is recorded.
inputs::Inputs* sink = nullptr;

// What one recording has worked out already: PATH split into its folders, and
// each program looked up along them with what the lookup found. A thousand
// desktop files have their programs looked up twice each (once here, once by
// GIO), and every lookup would split PATH again; within a recording a name is
// looked up and recorded once, and a later lookup gets the same answer. Set
// anew with each recording.
struct Lookups {
    std::string searchPath;  // the PATH the folders and the answers are for
    bool split = false;
    std::vector<std::string> folders;
    bool foldersRecorded = false;  // their states, taken before the first lookup
    std::unordered_map<std::string, std::optional<std::string>> found;
};
Lookups lookups;

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void record(const char* path) {
    if (sink && path && path[0]) inputs::add(*sink, path);
}

// A library's own call of the stat kind, recorded as it came out; errno is
// kept for the caller.
void recordCall(const char* path, int result, const struct stat& info, int error) {
    if (sink && path && path[0]) inputs::add(*sink, path, inputs::stateFromCall(result, info, error));
    errno = error;
}

// The libraries are built with 64-bit file offsets: their calls are the
// 64-bit ones, whose buffer is laid out as ours.
static_assert(sizeof(struct stat) == sizeof(struct stat64));
void recordCall(const char* path, int result, const struct stat64* info, int error) {
    struct stat plain {};
    if (result == 0) std::memcpy(&plain, info, sizeof plain);
    recordCall(path, result, plain, error);
}

// Reads whose states are taken from the calls the library makes itself
// within one of its own calls, on the thread that makes it: a second look
// would cost a call for each of a thousand desktop files and programs, and
// the library's own look is the state of exactly what it read.
// - The desktop file GLib's key-file loader is opening: the descriptor its
//   open gives, whose state its fstat takes before it reads.
// - A program lookup along PATH: its stat of each candidate it finds there.
struct KeyFileOpening {
    const char* path = nullptr;
    int descriptor = -1;
    bool recorded = false;
};
thread_local KeyFileOpening keyFileOpening;
thread_local bool lookingUp = false;

// GTK+ 2 looks at the icon folders and at each theme's folder in them with
// plain stat calls: whether a folder is there decides where it looks for
// icons, and a folder newer than its icon-theme.cache makes it scan the
// folder instead. Those calls are told by the address they come from, inside
// the toolkit's code; every other stat (this program's own among them) goes
// on unrecorded. The toolkit's code is found again whenever a library has
// been loaded since the last look.
constexpr std::string_view toolkitName = "/libgtk-x11-2.0.so.0";

struct ToolkitCode {
    unsigned long long adds = ~0ULL;  // the loader's count of loads when last looked
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    bool looking = false;  // within a look, past its first object
};

bool fromToolkit(const void* caller) {
    thread_local ToolkitCode code;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& known = *static_cast<ToolkitCode*>(data);
            if (!known.looking) {  // the first object: is the last look still good?
                if (info->dlpi_adds == known.adds) return 1;
                known.adds = info->dlpi_adds;
                known.ranges.clear();
                known.looking = true;
            }
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (!name.ends_with(toolkitName)) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                known.ranges.emplace_back(begin, begin + segment.p_memsz);
            }
            return 0;
        },
        &code);
    code.looking = false;
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    for (const auto& [begin, end] : code.ranges)
        if (address >= begin && address < end) return true;
    return false;
}

// GLib's lookup: a name with a slash is taken as it is; any other is tried in
// each folder of PATH (unset: /bin:/usr/bin:.), an empty folder being the
// working one, up to the first executable found. A PATH changed since the
// last lookup starts the answers afresh.
const std::vector<std::string>& searchFolders() {
    const char* value = std::getenv("PATH");
    const std::string_view searchPath = value ? value : "/bin:/usr/bin:.";
    if (lookups.split && lookups.searchPath == searchPath) return lookups.folders;
    lookups.searchPath = searchPath;
    lookups.split = true;
    lookups.folders.clear();
    lookups.foldersRecorded = false;
    lookups.found.clear();
    for (const std::string& folder : common::split(searchPath, ':'))
        lookups.folders.push_back(folder.empty() ? std::string(".") : folder);
    return lookups.folders;
}

// The folders before the lookup, so that a program added or removed while it
// runs shows in their state; after it, whatever is there under the name in
// each folder up to the one found (a file made executable, or a link that
// leads somewhere now, changes no folder).
void recordSearchFolders(const char* program, const std::vector<std::string>& folders) {
    if (!sink || !program || !program[0] || std::strchr(program, '/')) return;
    if (lookups.foldersRecorded) return;  // a folder keeps the state it was first read in
    for (const std::string& folder : folders) inputs::add(*sink, folder);
    lookups.foldersRecorded = true;
}

void recordCandidates(const char* program, const char* found, const std::vector<std::string>& folders) {
    if (!sink || !program || !program[0]) return;
    if (std::strchr(program, '/')) {
        record(program);
        return;
    }
    std::string candidate;
    for (const std::string& folder : folders) {
        candidate.assign(folder).append("/").append(program);
        inputs::addEntry(*sink, candidate);
        if (found && candidate == found) return;
    }
}

using FindProgram = gchar* (*)(const gchar*);

// The lookup through `find` (the library's own), recorded: the first time a
// name is looked up in this recording, it is looked up and recorded; any
// later time it gets the same answer again. Owned by the caller.
gchar* recordedLookup(const gchar* program, FindProgram find) {
    if (!sink || !program) return find(program);
    const std::vector<std::string>& folders = searchFolders();  // the answers kept are for this PATH
    const auto [known, first] = lookups.found.try_emplace(program);
    if (!first) return known->second ? g_strdup(known->second->c_str()) : nullptr;
    recordSearchFolders(program, folders);
    lookingUp = true;
    gchar* found = find(program);
    lookingUp = false;
    recordCandidates(program, found, folders);
    if (found) known->second = found;
    return found;
}

gchar* findProgramInPath(const gchar* program) {
    static const auto next = real<FindProgram>("g_find_program_in_path");
    return next(program);
}

// The first word of a command line, as g_shell_parse_argv would give it, for
// the common line whose first word has no quoting, escape or comment in it;
// nothing for any other. A line the parser would refuse further on may get a
// word here: its program is then recorded though the entry is not shown.
std::optional<std::string> plainFirstWord(const char* line) {
    const std::size_t length = std::strcspn(line, " \t\n");
    if (length == 0 || line[0] == '#' || std::strcspn(line, "'\"\\\r") < length) return std::nullopt;
    return std::string(line, length);
}

// The string value of a key the group may lack: the library makes an error
// message for every key it does not find, which a thousand entries pay for.
gchar* stringIfThere(GKeyFile* file, const char* key) {
    if (!g_key_file_has_key(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr)) return nullptr;
    return g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
}

// The programs a desktop entry needs on PATH (its TryExec, and the first word
// of its Exec), looked up as GIO looks them up when it reads the entry: newer
// GLib does that lookup through an internal call that never comes here.
void recordProgramsOf(GKeyFile* file) {
    if (!sink || !g_key_file_has_group(file, G_KEY_FILE_DESKTOP_GROUP)) return;
    const auto lookUp = [](const char* program) { g_free(recordedLookup(program, findProgramInPath)); };
    if (gchar* tryExec = stringIfThere(file, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC)) {
        if (tryExec[0]) lookUp(tryExec);
        g_free(tryExec);
    }
    gchar* exec = stringIfThere(file, G_KEY_FILE_DESKTOP_KEY_EXEC);
    if (!exec || !exec[0]) {
        g_free(exec);
        return;
    }
    std::optional<std::string> program = plainFirstWord(exec);
    if (!program) {
        gchar** words = nullptr;
        if (g_shell_parse_argv(exec, nullptr, &words, nullptr) && words && words[0]) program = words[0];
        g_strfreev(words);
    }
    g_free(exec);
    if (!program) return;
    // A program named relative to the entry's Path= folder is looked for there.
    if (program->find('/') != std::string::npos && (*program)[0] != '/') {
        gchar* folder = stringIfThere(file, G_KEY_FILE_DESKTOP_KEY_PATH);
        if (folder && folder[0]) record((std::string(folder) + "/" + *program).c_str());
        g_free(folder);
    }
    lookUp(program->c_str());
}

}  // namespace

namespace inputs {
void recordLibraryReads(Inputs* inputs) {
    // The libraries' messages are dropped for the whole process (messages.cpp),
    // so a run from the cache misses none of them.
    sink = inputs;
    // Afresh at the start only: a loading child ends soon after it stops,
    // and has no use for a thousand answers given back one by one.
    if (inputs) lookups = Lookups{};
}
bool recordingLibraryReads() { return sink != nullptr; }
}  // namespace inputs

extern "C" {

GDir* g_dir_open(const gchar* path, guint flags, GError** error) {
    static const auto next = real<GDir* (*)(const gchar*, guint, GError**)>("g_dir_open");
    record(path);
    return next(path, flags, error);
}

gboolean g_file_test(const gchar* filename, GFileTest test) {
    static const auto next = real<gboolean (*)(const gchar*, GFileTest)>("g_file_test");
    record(filename);
    return next(filename, test);
}

gboolean g_file_get_contents(const gchar* filename, gchar** contents, gsize* length, GError** error) {
    static const auto next = real<gboolean (*)(const gchar*, gchar**, gsize*, GError**)>("g_file_get_contents");
    record(filename);
    return next(filename, contents, length, error);
}

gboolean g_key_file_load_from_file(GKeyFile* file, const gchar* path, GKeyFileFlags flags, GError** error) {
    static const auto next =
        real<gboolean (*)(GKeyFile*, const gchar*, GKeyFileFlags, GError**)>("g_key_file_load_from_file");
    if (!sink || !path || !path[0]) return next(file, path, flags, error);
    keyFileOpening = {path, -1, false};
    const gboolean loaded = next(file, path, flags, error);
    const bool recorded = keyFileOpening.recorded;
    keyFileOpening = {};
    if (!recorded) {
        // Read in a way not seen here: a state taken now may be newer than
        // what was read, so the run is not kept.
        record(path);
        sink->unsteady = true;
    }
    if (loaded) recordProgramsOf(file);
    return loaded;
}

int open64(const char* path, int flags, ...) {
    static const auto next = real<int (*)(const char*, int, ...)>("open64");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        std::va_list more;
        va_start(more, flags);
        mode = va_arg(more, mode_t);
        va_end(more);
    }
    const int descriptor = next(path, flags, mode);
    KeyFileOpening& opening = keyFileOpening;
    if (opening.path && !opening.recorded && opening.descriptor < 0 && std::strcmp(path, opening.path) == 0) {
        if (descriptor >= 0) {
            opening.descriptor = descriptor;
        } else {
            recordCall(path, -1, nullptr, errno);
            opening.recorded = true;
        }
    }
    return descriptor;
}

int fstat64(int descriptor, struct stat64* info) {
    static const auto next = real<int (*)(int, struct stat64*)>("fstat64");
    const int result = next(descriptor, info);
    KeyFileOpening& opening = keyFileOpening;
    if (opening.path && !opening.recorded && descriptor >= 0 && descriptor == opening.descriptor) {
        recordCall(opening.path, result, info, errno);
        opening.recorded = true;
    }
    return result;
}

int stat64(const char* path, struct stat64* info) {
    static const auto next = real<int (*)(const char*, struct stat64*)>("stat64");
    const int result = next(path, info);
    if (lookingUp) recordCall(path, result, info, errno);
    return result;
}

GMappedFile* g_mapped_file_new(const gchar* filename, gboolean writable, GError** error) {
    static const auto next = real<GMappedFile* (*)(const gchar*, gboolean, GError**)>("g_mapped_file_new");
    record(filename);
    return next(filename, writable, error);
}

gchar* g_find_program_in_path(const gchar* program) { return recordedLookup(program, findProgramInPath); }

// GLib 2.76 and later look programs up through this one, with a search path
// of their own (null: PATH) and a working folder for relative names.
gchar* g_find_program_for_path(const char* program, const char* searchPath, const char* workingFolder);
gchar* g_find_program_for_path(const char* program, const char* searchPath, const char* workingFolder) {
    static const auto next = real<gchar* (*)(const char*, const char*, const char*)>("g_find_program_for_path");
    if (!next) return nullptr;
    if (workingFolder || searchPath) {
        // Not the plain lookup: its candidates are not worked out here, so
        // only the program as named is recorded, and the run is not kept.
        if (sink) sink->unsteady = true;
        return next(program, searchPath, workingFolder);
    }
    return recordedLookup(program, [](const gchar* name) { return next(name, nullptr, nullptr); });
}

// gdk-pixbuf reads its list of image loaders (loaders.cache, at the path
// GDK_PIXBUF_MODULE_FILE names, else in the library's own folder) through
// this: the list says whether the icon theme may give SVG files.
GIOChannel* g_io_channel_new_file(const gchar* filename, const gchar* mode, GError** error) {
    static const auto next =
        real<GIOChannel* (*)(const gchar*, const gchar*, GError**)>("g_io_channel_new_file");
    record(filename);
    return next(filename, mode, error);
}

// GTK+ names each theme folder's icon-theme.cache with this before it checks
// it, and takes it only while it is not older than its folder, else scanning
// the folder: its state, read or passed over, decides what lookups give.
gchar* g_build_filename(const gchar* first, ...) {
    static const auto next = real<gchar* (*)(gchar**)>("g_build_filenamev");
    // Paths of a few parts are built without an allocation of ours: the
    // libraries build one for every file they look at.
    std::va_list rest;
    va_start(rest, first);
    std::size_t count = 0;
    std::va_list counted;
    va_copy(counted, rest);
    for (const gchar* part = first; part; part = va_arg(counted, const gchar*)) ++count;
    va_end(counted);
    std::array<gchar*, 16> few;
    std::vector<gchar*> many(count < few.size() ? 0 : count + 1);
    gchar** parts = many.empty() ? few.data() : many.data();
    std::size_t i = 0;
    for (const gchar* part = first; part; part = va_arg(rest, const gchar*)) parts[i++] = const_cast<gchar*>(part);
    va_end(rest);
    parts[i] = nullptr;
    gchar* built = next(parts);
    if (sink && count > 1 && std::strcmp(parts[count - 1], "icon-theme.cache") == 0) record(built);
    return built;
}

int stat(const char* path, struct stat* info) {
    static const auto next = real<int (*)(const char*, struct stat*)>("stat");
    const int result = next(path, info);
    if (sink && fromToolkit(__builtin_return_address(0))) recordCall(path, result, *info, errno);
    return result;
}

DIR* opendir(const char* name) {
    static const auto next = real<DIR* (*)(const char*)>("opendir");
    record(name);
    return next(name);
}

char* realpath(const char* path, char* resolved) {
    static const auto next = real<char* (*)(const char*, char*)>("realpath");
    record(path);
    return next(path, resolved);
}

}  // extern "C"
