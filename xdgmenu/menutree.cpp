#define GMENU_I_KNOW_THIS_IS_UNSTABLE
#include <gio/gdesktopappinfo.h>
#include <gmenu-tree.h>

#include "menutree.hpp"

namespace menutree {

namespace {

// One reference of a library object, released exactly once.
template <typename T, void (*release)(gpointer)>
struct Held {
    T* object;
    explicit Held(T* o) : object(o) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object) release(object);
    }
};

using HeldTree = Held<GMenuTree, g_object_unref>;
using HeldDirectory = Held<GMenuTreeDirectory, gmenu_tree_item_unref>;
using HeldEntry = Held<GMenuTreeEntry, gmenu_tree_item_unref>;
void releaseIter(gpointer iter) { gmenu_tree_iter_unref(static_cast<GMenuTreeIter*>(iter)); }
using HeldIter = Held<GMenuTreeIter, releaseIter>;
void releaseKeyFile(gpointer file) { g_key_file_free(static_cast<GKeyFile*>(file)); }
using HeldKeyFile = Held<GKeyFile, releaseKeyFile>;

// An owned library string, freed once.
struct OwnedString {
    char* text;
    explicit OwnedString(char* t) : text(t) {}
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    ~OwnedString() { g_free(text); }
    std::string value() const { return text ? text : ""; }
};

std::string orEmpty(const char* text) { return text ? text : ""; }

// The library hands directory icons out with ".png", ".xpm" and ".svg" cut off;
// the directory file has the value as written.
std::string rawDirectoryIcon(GMenuTreeDirectory* directory) {
    const char* path = gmenu_tree_directory_get_desktop_file_path(directory);
    if (!path) return std::string();
    HeldKeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.object, path, G_KEY_FILE_NONE, nullptr)) return std::string();
    return OwnedString(g_key_file_get_locale_string(file.object, G_KEY_FILE_DESKTOP_GROUP,
                                                    G_KEY_FILE_DESKTOP_KEY_ICON, nullptr, nullptr))
        .value();
}

Entry readEntry(GMenuTreeEntry* entry) {
    Entry result;
    GDesktopAppInfo* info = gmenu_tree_entry_get_app_info(entry);  // owned by the entry
    if (!info) return result;
    result.name = orEmpty(g_app_info_get_name(G_APP_INFO(info)));
    result.command = orEmpty(g_app_info_get_commandline(G_APP_INFO(info)));
    result.icon = OwnedString(g_desktop_app_info_get_locale_string(info, G_KEY_FILE_DESKTOP_KEY_ICON)).value();
    result.terminal = g_desktop_app_info_get_boolean(info, G_KEY_FILE_DESKTOP_KEY_TERMINAL);
    return result;
}

Directory readDirectory(GMenuTreeDirectory* directory) {
    Directory result;
    result.menuId = orEmpty(gmenu_tree_directory_get_menu_id(directory));
    result.name = orEmpty(gmenu_tree_directory_get_name(directory));
    result.icon = rawDirectoryIcon(directory);
    HeldIter iter(gmenu_tree_directory_iter(directory));
    for (GMenuTreeItemType type; (type = gmenu_tree_iter_next(iter.object)) != GMENU_TREE_ITEM_INVALID;) {
        Item item;
        item.type = type;
        if (type == GMENU_TREE_ITEM_DIRECTORY) {
            HeldDirectory child(gmenu_tree_iter_get_directory(iter.object));
            item.directory = std::make_unique<Directory>(readDirectory(child.object));
        } else if (type == GMENU_TREE_ITEM_ENTRY) {
            HeldEntry child(gmenu_tree_iter_get_entry(iter.object));
            item.entry = readEntry(child.object);
        }
        result.items.push_back(std::move(item));
    }
    return result;
}

}  // namespace

std::optional<Directory> load(const std::string& menuPath) {
    HeldTree tree(gmenu_tree_new_for_path(menuPath.c_str(), GMENU_TREE_FLAGS_NONE));
    if (!tree.object || !gmenu_tree_load_sync(tree.object, nullptr)) return std::nullopt;
    HeldDirectory root(gmenu_tree_get_root_directory(tree.object));
    if (!root.object) return std::nullopt;
    return readDirectory(root.object);
}

}  // namespace menutree
