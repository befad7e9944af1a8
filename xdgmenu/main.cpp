// wm-xdgmenu: writes the desktop's XDG application menu as a menu for IceWM,
// Openbox, JWM, Fluxbox or fbpanel.
#include <cstdio>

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

void write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The menu text of the file; a file gone since it was found gives a notice and nothing.
std::string produceMenuText(const std::string& menuPath, const xdgmenu::Run& run) {
    if (!common::exists(menuPath)) {
        write("File not found : " + menuPath + "\n");
        return std::string();
    }
    std::optional<menutree::Directory> root = menutree::load(menuPath);
    if (!root) return "\n";
    return xdgmenu::menuText(run, *root);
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
        return 0;
    }

    const std::string userMenu = configurationHome() + "/menus/applications.menu";
    const std::string menuPath = common::exists(userMenu) ? userMenu : systemMenu;
    if (!common::exists(menuPath)) {
        write(menuPath + " not found\n");
        return 0;
    }

    xdgmenu::IconTheme iconTheme(iconLookupFlags);
    xdgmenu::Run run;
    run.target = row->target;
    run.baseDepth = row->baseDepth;
    run.resolveIcon = [&](const std::string& icon) {
        return xdgmenu::resolveFluxboxIcon(iconTheme, icon);
    };
    write(produceMenuText(menuPath, run) + "\n");
    return 0;
}
