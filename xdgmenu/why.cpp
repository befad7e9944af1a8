#include "why.hpp"

#include <dirent.h>
#include <gio/gdesktopappinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "common.hpp"
#include "exclude.hpp"
#include "held.hpp"

namespace xdgmenu {

namespace {

struct DesktopFile {
    std::string id;    // the path under applications/, its folders joined by "-"
    std::string path;
};

// Two spellings of one path (a data folder given with a final "/") are one file.
std::string samePath(const std::string& path) {
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out += c;
    return out;
}

using Walked = std::set<std::pair<dev_t, ino_t>>;

void collect(const std::string& folder, const std::string& idPrefix, std::vector<DesktopFile>& files, Walked& walked) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !walked.insert({info.st_dev, info.st_ino}).second)
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (::stat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) collect(path, idPrefix + name + "-", files, walked);
        else if (name.ends_with(".desktop")) files.push_back({idPrefix + name, path});
    }
}

std::string text(gchar* owned) {
    std::string value = owned ? owned : "";
    g_free(owned);
    return value;
}

std::string errorText(GError* error) { return error ? error->message : "unknown error"; }

// The list as the file gives it, each item followed by ";".
std::string listText(gchar** items) {
    std::string out;
    for (gchar** item = items; item && *item; ++item) out += std::string(*item) + ";";
    return out;
}

struct Judged {
    bool loads = false;  // the library takes it as an entry (one the menu may show)
    std::string word, detail;  // why the menu leaves it out; empty when nothing in the file says
    std::string categories;
};

Judged refused(std::string word, std::string detail) {
    Judged judged;
    judged.word = std::move(word);
    judged.detail = std::move(detail);
    return judged;
}

bool onPath(const std::string& program) { return !text(g_find_program_in_path(program.c_str())).empty(); }

// What the library makes of the file: as GIO and the menu library load an
// entry (its first group [Desktop Entry], Type=Application, an Exec key whose
// words parse, TryExec and the Exec program found), then what keeps a loaded
// entry out of a menu.
Judged judge(const std::string& path) {
    constexpr const char* group = G_KEY_FILE_DESKTOP_GROUP;
    HeldKeyFile file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file.object, path.c_str(), G_KEY_FILE_NONE, &error)) {
        const HeldError held(error);
        return refused("invalid", errorText(error));
    }
    if (text(g_key_file_get_start_group(file.object)) != group)
        return refused("invalid", g_key_file_has_group(file.object, group)
                                      ? "[Desktop Entry] is not the first group"
                                      : "no [Desktop Entry] group");
    const std::string type = text(g_key_file_get_string(file.object, group, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr));
    if (type.empty()) return refused("invalid", "no Type");
    if (type != G_KEY_FILE_DESKTOP_TYPE_APPLICATION) return refused("invalid", "Type=" + type + ", not Application");
    if (!g_key_file_has_key(file.object, group, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr))
        return refused("invalid", "no Exec");
    const std::string exec = text(g_key_file_get_string(file.object, group, G_KEY_FILE_DESKTOP_KEY_EXEC, &error));
    if (error) {
        const HeldError held(error);
        return refused("invalid", "Exec: " + errorText(error));
    }
    std::string program;
    if (!exec.empty()) {
        gchar** words = nullptr;
        if (!g_shell_parse_argv(exec.c_str(), nullptr, &words, &error)) {
            const HeldError held(error);
            return refused("invalid", "Exec cannot be split into words: " + errorText(error));
        }
        const HeldStrings heldWords(words);
        program = words[0];
    }
    const std::string tryExec = text(g_key_file_get_string(file.object, group, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr));
    if (!tryExec.empty() && !onPath(tryExec)) return refused("no-program", "TryExec " + tryExec);
    if (!program.empty() && !onPath(program)) return refused("no-program", "Exec " + program);
    // Anything else the library refuses an entry for.
    if (GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str())) g_object_unref(info);
    else return refused("invalid", "the menu library does not load it");

    Judged judged;
    judged.loads = true;
    const std::string categories =
        text(g_key_file_get_string(file.object, group, G_KEY_FILE_DESKTOP_KEY_CATEGORIES, nullptr));
    if (g_key_file_get_boolean(file.object, group, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr)) {
        judged.word = "hidden";
        judged.detail = "Hidden=true";
    } else if (g_key_file_get_boolean(file.object, group, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY, nullptr)) {
        judged.word = "no-display";
        judged.detail = "NoDisplay=true";
    } else {
        // As GIO judges it: the first of the current desktops that a list names decides.
        const HeldStrings only(
            g_key_file_get_string_list(file.object, group, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, nullptr, nullptr));
        const HeldStrings notIn(
            g_key_file_get_string_list(file.object, group, G_KEY_FILE_DESKTOP_KEY_NOT_SHOW_IN, nullptr, nullptr));
        const std::string current = common::getenv("XDG_CURRENT_DESKTOP");
        const std::string judgedFor = " (desktop: " + (current.empty() ? std::string("none") : current) + ")";
        std::optional<bool> shown;
        for (const std::string& desktop : common::split(current, ':')) {
            if (desktop.empty()) continue;
            if (only.object && g_strv_contains(only.object, desktop.c_str())) shown = true;
            else if (notIn.object && g_strv_contains(notIn.object, desktop.c_str())) shown = false;
            if (shown) break;
        }
        if (shown == false) {
            judged.word = "not-show-in";
            judged.detail = listText(notIn.object) + judgedFor;
        } else if (!shown && only.object) {
            judged.word = "only-show-in";
            judged.detail = listText(only.object) + judgedFor;
        }
    }
    judged.categories = categories.empty() ? "(none)" : categories;
    return judged;
}

// Where the menu shows each desktop file: its submenu paths, by file.
struct Places {
    std::unordered_map<std::string, std::vector<std::string>> byFile;  // samePath -> submenu paths
    std::unordered_map<std::string, std::string> fileOfId;              // id -> the file as the library gave it
};

void findPlaces(const menutree::Directory& directory, const std::string& submenu, Places& places) {
    for (const menutree::Item& item : directory.items) {
        if (item.type == menutree::directoryItem) {
            const std::string& name = item.directory->name;
            findPlaces(*item.directory, submenu.empty() ? name : submenu + "/" + name, places);
        } else if (item.type == menutree::entryItem) {
            places.byFile[samePath(item.entry.file)].push_back(submenu);
            places.fileOfId.try_emplace(item.entry.id, item.entry.file);
        }
    }
}

bool asked(const std::string& id, const std::vector<std::string>& ids) {
    if (ids.empty()) return true;
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& a) { return a == id || a + ".desktop" == id; });
}

}  // namespace

std::string whyLines(const std::vector<std::string>& dataFolders, const menutree::Directory* root,
                     const std::vector<Exclusion>& exclusions, const std::vector<std::string>& ids,
                     std::string& unknown) {
    std::vector<DesktopFile> files;
    std::set<std::string> seenFolders;
    for (const std::string& folder : dataFolders) {
        if (!seenFolders.insert(samePath(folder + "/")).second) continue;  // listed twice: read once
        std::vector<DesktopFile> found;
        Walked walked;
        collect(folder + "/applications", "", found, walked);
        std::sort(found.begin(), found.end(), [](const DesktopFile& a, const DesktopFile& b) {
            return std::tie(a.id, a.path) < std::tie(b.id, b.path);
        });
        for (DesktopFile& file : found)
            if (asked(file.id, ids)) files.push_back(std::move(file));
    }
    Places places;
    if (root) findPlaces(*root, "", places);

    std::vector<Judged> judged;
    for (const DesktopFile& file : files) judged.push_back(judge(file.path));
    // The file the menu uses for each id: the one it shows, else the first it loads.
    std::unordered_map<std::string, std::size_t> used;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto shown = places.fileOfId.find(files[i].id);
        if (shown != places.fileOfId.end() ? samePath(shown->second) == samePath(files[i].path) : judged[i].loads)
            used.try_emplace(files[i].id, i);
    }

    std::string out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const DesktopFile& file = files[i];
        const auto line = [&](const std::string& word, const std::string& detail) {
            out += file.id + "\t" + word + "\t" + detail + "\n";
        };
        if (const auto shown = places.byFile.find(samePath(file.path)); shown != places.byFile.end()) {
            const auto exclusion = std::find_if(exclusions.begin(), exclusions.end(),
                                                [&](const Exclusion& e) { return excludes(e.glob, file.id); });
            if (exclusion != exclusions.end()) line("excluded", exclusion->source + " " + exclusion->glob);
            else for (const std::string& submenu : shown->second) line("shown", submenu);
            continue;
        }
        // A file the menu does not use, beside another of its id that it does:
        // whatever this one holds makes no difference, unless it comes first
        // and the library refused it.
        const auto other = used.find(file.id);
        if (other != used.end() && other->second != i && (judged[i].loads || other->second < i))
            line("shadowed", files[other->second].path);
        else if (other == used.end() && places.fileOfId.contains(file.id) && judged[i].loads)
            line("shadowed", places.fileOfId.at(file.id));
        else if (!judged[i].word.empty()) line(judged[i].word, judged[i].detail);
        else line("no-submenu", judged[i].categories);
    }
    for (const std::string& id : ids)
        if (std::none_of(files.begin(), files.end(), [&](const DesktopFile& f) { return asked(f.id, {id}); }))
            unknown += "wm-xdgmenu: no desktop file has the id " + id + "\n";
    return out;
}

}  // namespace xdgmenu
