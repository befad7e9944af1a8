// wm-xdgmenu-full: writes the desktop's XDG application menu as a menu for the
// window manager named on the command line, and keeps it in the cache with what
// it read (wm-xdgmenu, the program users run, gives it again from there or
// hands the run to this one).
#include <dirent.h>
#include <time.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "cache.hpp"
#include "common.hpp"
#include "exclude.hpp"
#include "formats/formats.hpp"
#include "icons.hpp"
#include "inputs.hpp"
#include "menutree.hpp"
#include "messages.hpp"
#include "options.hpp"
#include "userfiles.hpp"
#include "xdgmenu.hpp"

namespace {

const std::string systemMenu = "/etc/xdg/menus/applications.menu";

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

// The first *-applications.menu of the folder by byte order of the name.
std::optional<std::string> firstPrefixedMenu(const std::string& folder, inputs::Inputs& read) {
    static constexpr std::string_view suffix = "-applications.menu";
    std::optional<std::string> first;
    inputs::add(read, folder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return first;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() < suffix.size() || name[0] == '.' || !name.ends_with(suffix)) continue;
        if (first && name >= *first) continue;
        const std::string path = folder + "/" + std::string(name);
        inputs::add(read, path);
        if (common::isRegularFile(path)) first = std::string(name);
    }
    ::closedir(dir);
    if (first) return folder + "/" + *first;
    return first;
}

// A desktop installs its menu as PREFIX-applications.menu: XDG_MENU_PREFIX
// names the one to use, else applications.menu of a configuration folder (a
// desktop may put its own folder first in XDG_CONFIG_DIRS), else the first
// PREFIX-applications.menu found is taken.
std::optional<std::string> desktopMenu(const std::string& configHome, inputs::Inputs& read) {
    const std::vector<std::string> folders = menuFolders(configHome);
    const std::string prefix = common::getenv("XDG_MENU_PREFIX");
    if (!prefix.empty()) {
        for (const std::string& folder : folders) {
            std::string candidate = folder + "/" + prefix + "applications.menu";
            inputs::add(read, candidate);
            if (common::exists(candidate)) return candidate;
        }
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/applications.menu";
        if (common::exists(candidate)) return candidate;
    }
    for (const std::string& folder : folders)
        if (std::optional<std::string> found = firstPrefixedMenu(folder, read)) return found;
    return std::nullopt;
}

void write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void writeError(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// The files' items one after the other, each as the format puts the user's
// items among its own; false, with a message written, when one cannot be read.
bool readUserItems(const std::vector<std::string>& paths, const xdgmenu::Format& format, std::string& items,
                   inputs::Inputs& read) {
    for (const std::string& path : paths) {
        inputs::add(read, path);
        xdgmenu::FileText file = xdgmenu::readItemsFile(path);
        if (!file.failure.empty()) {
            writeError("wm-xdgmenu: " + file.failure + "\n");
            return false;
        }
        items += format.userItems(std::move(file.text));
    }
    return true;
}

std::string usage() {
    std::string text =
        "Usage: wm-xdgmenu [OPTION]... WINDOW-MANAGER [no-svg]\n"
        "Writes the desktop's XDG application menu (applications.menu) as a menu for\n"
        "WINDOW-MANAGER on standard output. Any one word after the name keeps SVG files\n"
        "out of icon lookups. Options may stand before or after the name; -- ends them.\n"
        "\n" +
        xdgmenu::optionsHelp() +
        "\n"
        "Window managers:\n";
    for (const xdgmenu::WindowManager& w : xdgmenu::windowManagers()) {
        std::string line = std::string(w.format->pipeMenu ? "* " : "  ") + std::string(w.name);
        line += common::spaces(20 - static_cast<long>(line.size()));
        line += w.description.empty() ? "same as " + std::string(w.format->name) : std::string(w.description);
        text += line + "\n";
    }
    return text;
}

// What a newcomer without any desktop menu is told, beside the line scripts look for.
std::string noMenuAdvice(const std::string& configHome) {
    std::string looked;
    for (const std::string& folder : menuFolders(configHome)) looked += (looked.empty() ? "" : ", ") + folder;
    return "wm-xdgmenu: no applications.menu or *-applications.menu in " + looked +
           "\nwm-xdgmenu: install a desktop's menu package (lxmenu-data, libgarcon-common, gnome-menus, "
           "mate-menus, ...) or write " +
           configHome + "/menus/applications.menu\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is read: a file changed after this moment may not show in the state read.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    const std::string cacheKey = cache::key(argc, argv);
    // GLib sets up its type system by itself; no toolkit initialisation or display is needed.
    xdgmenu::silenceLibraryMessages();
    const xdgmenu::Options options = xdgmenu::parseOptions(argc, argv);
    if (!options.error.empty()) {
        writeError("wm-xdgmenu: " + options.error + "\nTry 'wm-xdgmenu --help' for the options it takes.\n");
        return 1;
    }
    if (options.help) {
        write(usage());
        return 0;
    }
    if (options.version) {
        write("wm-xdgmenu " + std::string(common::version) + "\n");
        return 0;
    }
    const std::string& windowManager = options.windowManager;
    const int iconLookupFlags = options.noSvg ? 1 : 0;  // GTK_ICON_LOOKUP_NO_SVG

    const xdgmenu::Format* format = xdgmenu::formatNamed(windowManager);
    if (!format) {
        write("Unsupported window manager -- " + windowManager + "\n");
        writeError("Try 'wm-xdgmenu --help' for the window managers it knows.\n");
        return 1;
    }

    // Every file and folder the output depends on, for the cache: recorded
    // here as the run reads them, and by the libraries' own reads.
    inputs::Inputs read;
    inputs::recordLibraryReads(&read);

    const std::string configHome = configurationHome();
    std::vector<std::string> excludes = options.excludes;
    const std::string excludePath = xdgmenu::excludeFilePath(configHome);
    inputs::add(read, excludePath);
    const xdgmenu::FileText excludeFile = xdgmenu::readExcludeFile(excludePath);
    if (!excludeFile.failure.empty()) {
        writeError("wm-xdgmenu: " + excludeFile.failure + "\n");
        return 1;
    }
    for (std::string& glob : xdgmenu::excludeGlobs(excludeFile.text)) excludes.push_back(std::move(glob));
    std::string prepended, appended;
    if (!readUserItems(options.prepend, *format, prepended, read) ||
        !readUserItems(options.append, *format, appended, read))
        return 1;

    const std::string userMenu = configHome + "/menus/applications.menu";
    inputs::add(read, userMenu);
    std::string menuPath = common::exists(userMenu) ? userMenu : systemMenu;
    inputs::add(read, menuPath);
    if (!common::exists(menuPath)) {
        std::optional<std::string> found = desktopMenu(configHome, read);
        if (!found) {
            write(systemMenu + " not found\n");
            writeError(noMenuAdvice(configHome));
            return 1;
        }
        menuPath = *found;
    }

    if (!common::exists(menuPath)) {  // gone since it was found
        write("File not found : " + menuPath + "\n\n");
        return 0;
    }
    menutree::Loaded loaded = menutree::load(menuPath);
    writeError(loaded.messages);
    for (const inputs::Input& input : loaded.read) inputs::add(read, input.path, input.state);
    if (loaded.readChanged) read.unsteady = true;
    if (!loaded.messagesTaken) read.messages = true;  // they went past: a cached run would lack them
    if (!loaded.failure.empty()) {
        writeError("wm-xdgmenu: " + loaded.failure + "\n");
        return 1;
    }

    if (loaded.root) xdgmenu::leaveOut(*loaded.root, excludes);
    if (loaded.root && xdgmenu::submenuDepth(*loaded.root, options.actions) > format->maxDepth) {
        writeError("wm-xdgmenu: " + menuPath + ": menus nested deeper than " + std::to_string(format->maxDepth) +
                   " levels\n");
        return 1;
    }

    xdgmenu::IconTheme iconTheme(iconLookupFlags, options.iconTheme, &read);
    xdgmenu::Run run;
    run.format = format;
    run.baseDepth = format->baseDepth;
    run.iconSize = options.iconSize;
    run.resolveIcon = [&](const std::string& icon) {
        return xdgmenu::resolveFluxboxIcon(iconTheme, icon, xdgmenu::askedIconSize(run, xdgmenu::fluxboxIconSize));
    };
    run.iconFile = [&](const std::string& icon, int size, bool svg) {
        return xdgmenu::iconFile(iconTheme, icon, size, svg);
    };
    run.reading = [&](const std::string& path) { inputs::add(read, path); };
    run.terminalPrefix = common::terminalPrefix([&](const std::string& path) { inputs::add(read, path); });
    run.pipe = options.pipe;
    run.actions = options.actions;
    run.prepended = std::move(prepended);
    run.appended = std::move(appended);
    const std::string menu = loaded.root ? xdgmenu::menuText(run, *loaded.root) : xdgmenu::emptyMenuText(run);
    const std::string notice = iconTheme.notice.empty() ? std::string() : "wm-xdgmenu: " + iconTheme.notice + "\n";
    writeError(notice);
    write(menu);

    inputs::recordLibraryReads(nullptr);
    if (!options.noCache) {
        inputs::addLoadedObjects(read);
        cache::store(cacheKey, read, start.tv_sec, start.tv_nsec, {menu, loaded.messages + notice});
    }
    return 0;
}
