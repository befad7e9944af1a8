#include "menufile.hpp"

#include <dirent.h>

#include <string_view>

#include "common.hpp"

namespace xdgmenu {

namespace {

// The first *-applications.menu of the folder by byte order of the name.
std::optional<std::string> firstPrefixedMenu(const std::string& folder, inputs::Inputs& read) {
    static constexpr std::string_view suffix = "-applications.menu";
    std::optional<std::string> first;
    inputs::look(read, folder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return first;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() < suffix.size() || name[0] == '.' || !name.ends_with(suffix)) continue;
        if (first && name >= *first) continue;
        if (inputs::isFile(read, folder + "/" + std::string(name))) first = std::string(name);
    }
    ::closedir(dir);
    if (first) return folder + "/" + *first;
    return first;
}

// A desktop installs its menu as PREFIX-applications.menu: XDG_MENU_PREFIX
// names the one to use, else applications.menu of a configuration folder (a
// desktop may put its own folder first in XDG_CONFIG_DIRS), else the first
// PREFIX-applications.menu found is taken. Every path looked at is recorded
// by the call that looks at it.
std::optional<std::string> desktopMenu(const std::string& configHome, inputs::Inputs& read) {
    const std::vector<std::string> folders = menuFolders(configHome);
    const std::string prefix = common::getenv("XDG_MENU_PREFIX");
    if (!prefix.empty()) {
        for (const std::string& folder : folders) {
            std::string candidate = folder + "/" + prefix + "applications.menu";
            if (inputs::exists(read, candidate)) return candidate;
        }
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/applications.menu";
        if (inputs::exists(read, candidate)) return candidate;
    }
    for (const std::string& folder : folders)
        if (std::optional<std::string> found = firstPrefixedMenu(folder, read)) return found;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> menuFolders(const std::string& configHome) {
    std::vector<std::string> folders{configHome + "/menus"};
    for (const std::string& dir : common::configDirs()) folders.push_back(dir + "/menus");
    return folders;
}

std::optional<std::string> findMenuFile(const std::string& configHome, inputs::Inputs& read) {
    const std::string userMenu = configHome + "/menus/applications.menu";
    if (inputs::exists(read, userMenu)) return userMenu;
    if (inputs::exists(read, systemMenu)) return std::string(systemMenu);
    return desktopMenu(configHome, read);
}

std::string noMenuAdvice(const std::string& configHome) {
    std::string looked;
    for (const std::string& folder : menuFolders(configHome)) looked += (looked.empty() ? "" : ", ") + folder;
    return "wm-xdgmenu: no applications.menu or *-applications.menu in " + looked +
           "\nwm-xdgmenu: install a desktop's menu package (lxmenu-data, libgarcon-common, gnome-menus, "
           "mate-menus, ...) or write " +
           configHome + "/menus/applications.menu\n";
}


}  // namespace xdgmenu
