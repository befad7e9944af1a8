// What the menu library, GIO and GTK+ read, taken from their own calls: this
// program defines the GLib and C library functions they read files and folders
// through, so that their calls come here first (the dynamic linker looks in
// the program before any library), records the path with its state before the
// read, and goes on to the real function. The menu library's menu files,
// merged files, application and directory folders (missing ones too) and
// desktop files, GIO's TryExec and Exec lookups along PATH, GTK+'s icon
// theme files (the icon caches it checks among them) and gdk-pixbuf's list of
// image loaders are all read this way, so the list is the libraries' own and
// cannot drift from what they read.
#include <dirent.h>
#include <dlfcn.h>
#include <glib.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common.hpp"
#include "inputs.hpp"

namespace {

// Where the reads go; library calls carry no context of ours. Null while
// nothing is recorded.
inputs::Inputs* sink = nullptr;

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void record(const char* path) {
    if (sink && path && path[0]) inputs::add(*sink, path);
}

// GLib's lookup: a name with a slash is taken as it is; any other is tried in
// each folder of PATH (unset: /bin:/usr/bin:.), an empty folder being the
// working one, up to the first executable found.
std::vector<std::string> searchFolders() {
    const char* searchPath = std::getenv("PATH");
    std::vector<std::string> folders;
    for (const std::string& folder : common::split(searchPath ? searchPath : "/bin:/usr/bin:.", ':'))
        folders.push_back(folder.empty() ? std::string(".") : folder);
    return folders;
}

// The folders before the lookup, so that a program added or removed while it
// runs shows in their state; after it, whatever is there under the name in
// each folder up to the one found (a file made executable, or a link that
// leads somewhere now, changes no folder).
void recordSearchFolders(const char* program) {
    if (!sink || !program || !program[0] || std::strchr(program, '/')) return;
    for (const std::string& folder : searchFolders()) record(folder.c_str());
}

void recordCandidates(const char* program, const char* found) {
    if (!sink || !program || !program[0]) return;
    if (std::strchr(program, '/')) {
        record(program);
        return;
    }
    for (const std::string& folder : searchFolders()) {
        const std::string candidate = folder + "/" + program;
        inputs::addEntry(*sink, candidate);
        if (found && candidate == found) return;
    }
}

// The programs a desktop entry needs on PATH (its TryExec, and the first word
// of its Exec), looked up as GIO looks them up when it reads the entry: newer
// GLib does that lookup through an internal call that never comes here.
void recordProgramsOf(GKeyFile* file) {
    if (!sink || !g_key_file_has_group(file, G_KEY_FILE_DESKTOP_GROUP)) return;
    const auto lookUp = [](const char* program) {
        recordSearchFolders(program);
        gchar* found = g_find_program_in_path(program);
        recordCandidates(program, found);
        g_free(found);
    };
    if (gchar* tryExec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr)) {
        if (tryExec[0]) lookUp(tryExec);
        g_free(tryExec);
    }
    if (gchar* exec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)) {
        gchar** words = nullptr;
        if (exec[0] && g_shell_parse_argv(exec, nullptr, &words, nullptr) && words && words[0]) {
            // A program named relative to the entry's Path= folder is looked for there.
            gchar* folder = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_PATH, nullptr);
            if (folder && folder[0] && std::strchr(words[0], '/') && words[0][0] != '/')
                record((std::string(folder) + "/" + words[0]).c_str());
            lookUp(words[0]);
            g_free(folder);
        }
        g_strfreev(words);
        g_free(exec);
    }
}

}  // namespace

namespace inputs {
void recordLibraryReads(Inputs* inputs) {
    // The libraries' messages are dropped for the whole process (messages.cpp),
    // so a run from the cache misses none of them.
    sink = inputs;
}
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
    record(path);
    const gboolean loaded = next(file, path, flags, error);
    if (loaded) recordProgramsOf(file);
    return loaded;
}

GMappedFile* g_mapped_file_new(const gchar* filename, gboolean writable, GError** error) {
    static const auto next = real<GMappedFile* (*)(const gchar*, gboolean, GError**)>("g_mapped_file_new");
    record(filename);
    return next(filename, writable, error);
}

gchar* g_find_program_in_path(const gchar* program) {
    static const auto next = real<gchar* (*)(const gchar*)>("g_find_program_in_path");
    recordSearchFolders(program);
    gchar* found = next(program);
    recordCandidates(program, found);
    return found;
}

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
    recordSearchFolders(program);
    gchar* found = next(program, searchPath, workingFolder);
    recordCandidates(program, found);
    return found;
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
    std::vector<gchar*> parts;
    std::va_list rest;
    va_start(rest, first);
    for (const gchar* part = first; part; part = va_arg(rest, const gchar*)) parts.push_back(const_cast<gchar*>(part));
    va_end(rest);
    parts.push_back(nullptr);
    gchar* built = next(parts.data());
    if (sink && parts.size() > 2 && std::strcmp(parts[parts.size() - 2], "icon-theme.cache") == 0) record(built);
    return built;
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
