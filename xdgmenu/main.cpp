// wm-xdgmenu: writes the desktop's XDG application menu as a menu for IceWM,
// Openbox, JWM, Fluxbox or fbpanel.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "common.hpp"
#include "icons.hpp"
#include "menutree.hpp"
#include "xdgmenu.hpp"

namespace {

const std::string systemMenu = "/etc/xdg/menus/applications.menu";

struct TargetRow {
    const char* name;
    const char* target;
    int baseDepth;
};

constexpr TargetRow targets[] = {
    {"icewm", "icewm", 0}, {"icewm-session", "icewm", 0}, {"openbox", "openbox", 1}, {"openbox-session", "openbox", 1},
    {"jwm", "jwm", 1},     {"fluxbox", "fluxbox", 0},     {"fbpanel", "fbpanel", 0},
};

std::string configurationHome() {
    const std::string xdgConfigHome = common::getenv("XDG_CONFIG_HOME");
    if (!xdgConfigHome.empty()) return xdgConfigHome;
    return common::getenv("HOME") + "/.config";
}

// The folders a desktop's menu file is looked for in, the user's first, as
// the menu library orders them.
std::vector<std::string> menuFolders(const std::string& configHome) {
    std::vector<std::string> folders{configHome + "/menus"};
    std::string configDirs = common::getenv("XDG_CONFIG_DIRS");
    if (configDirs.empty()) configDirs = "/etc/xdg";
    for (const std::string& dir : common::split(configDirs, ':'))
        if (!dir.empty()) folders.push_back(dir + "/menus");
    return folders;
}

bool isRegularFile(const std::string& path) {
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The first *-applications.menu of the folder by byte order of the name.
std::optional<std::string> firstPrefixedMenu(const std::string& folder) {
    static constexpr std::string_view suffix = "-applications.menu";
    std::optional<std::string> first;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return first;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() < suffix.size() || name[0] == '.' || !name.ends_with(suffix)) continue;
        if ((!first || name < *first) && isRegularFile(folder + "/" + std::string(name))) first = std::string(name);
    }
    ::closedir(dir);
    if (first) return folder + "/" + *first;
    return first;
}

// A desktop installs its menu as PREFIX-applications.menu: XDG_MENU_PREFIX
// names the one to use, else the first one found is taken.
std::optional<std::string> desktopMenu(const std::string& configHome) {
    const std::vector<std::string> folders = menuFolders(configHome);
    const std::string prefix = common::getenv("XDG_MENU_PREFIX");
    if (!prefix.empty()) {
        for (const std::string& folder : folders) {
            std::string candidate = folder + "/" + prefix + "applications.menu";
            if (common::exists(candidate)) return candidate;
        }
    }
    for (const std::string& folder : folders)
        if (std::optional<std::string> found = firstPrefixedMenu(folder)) return found;
    return std::nullopt;
}

void write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string ARGUMENT = common::argumentLine(argc, argv);
    // GLib sets up its type system by itself; no toolkit initialisation or display is needed.
    const std::vector<std::string> words = common::splitArgumentLine(ARGUMENT);
    const std::string windowManager = words.size() >= 2 ? words[1] : std::string();
    const int iconLookupFlags = words.size() == 3 ? 1 : 0;  // GTK_ICON_LOOKUP_NO_SVG

    const TargetRow* row = nullptr;
    for (const TargetRow& t : targets)
        if (windowManager == t.name) row = &t;
    if (!row) {
        write("Unsupported window manager -- " + windowManager + "\n");
        return 1;
    }

    const std::string configHome = configurationHome();
    const std::string userMenu = configHome + "/menus/applications.menu";
    std::string menuPath = common::exists(userMenu) ? userMenu : systemMenu;
    if (!common::exists(menuPath)) {
        std::optional<std::string> found = desktopMenu(configHome);
        if (!found) {
            write(systemMenu + " not found\n");
            return 1;
        }
        menuPath = *found;
    }

    if (!common::exists(menuPath)) {  // gone since it was found
        write("File not found : " + menuPath + "\n\n");
        return 0;
    }
    menutree::Loaded loaded = menutree::load(menuPath);
    if (!loaded.failure.empty()) {
        const std::string message = "wm-xdgmenu: " + loaded.failure + "\n";
        std::fwrite(message.data(), 1, message.size(), stderr);
        return 1;
    }

    xdgmenu::IconTheme iconTheme(iconLookupFlags);
    xdgmenu::Run run;
    run.target = row->target;
    run.baseDepth = row->baseDepth;
    run.terminalPrefix = common::terminalPrefix();
    run.resolveIcon = [&](const std::string& icon) {
        return xdgmenu::resolveFluxboxIcon(iconTheme, icon);
    };
    write((loaded.root ? xdgmenu::menuText(run, *loaded.root) : std::string("\n")) + "\n");
    return 0;
}
