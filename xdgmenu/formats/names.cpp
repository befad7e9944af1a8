#include "formats.hpp"

#include <utility>

#include "common.hpp"

namespace xdgmenu {

namespace {
constexpr WindowManager names[] = {
    {"icewm", &icewm, "IceWM menu file (~/.icewm/menu)"},
    {"icewm-session", &icewm, ""},
    {"openbox", &openbox, "Openbox <menu> elements for menu.xml"},
    {"openbox-session", &openbox, ""},
    {"jwm", &jwm, "JWM <Menu> elements for an <Include>d file"},
    {"fluxbox", &fluxbox, "Fluxbox menu lines for an [include]d file"},
    {"fbpanel", &fbpanel, "fbpanel menu plugin body"},
    {"fvwm", &fvwm, "fvwm menus for Read or PipeRead (root menu wm-xdgmenu)"},
    {"twm", &twm, "twm menus for .twmrc (root menu wm-xdgmenu)"},
    {"blackbox", &blackbox, "Blackbox menu lines for an [include]d file"},
    {"pekwm", &pekwm, "pekwm menu sections for an INCLUDE in a Submenu"},
    {"windowmaker", &windowmaker, "Window Maker proplist menu for OPEN_MENU or OPEN_PLMENU"},
    {"wmaker", &windowmaker, ""},
    {"awesome", &awesome, "awesome Lua items table for awful.menu, by dofile()"},
};
}  // namespace

std::span<const WindowManager> windowManagers() { return names; }

const Format* formatNamed(std::string_view windowManager) {
    for (const WindowManager& w : names)
        if (w.name == windowManager) return w.format;
    return nullptr;
}

// Each name keeps its next number, so that many repeats cost no rescan.
std::string uniqueName(const std::string& name, Output& out) {
    auto [plain, isNew] = out.ids.try_emplace(name, 2);
    if (isNew) return name;
    for (;;) {
        std::string candidate = name + "-" + std::to_string(plain->second++);
        if (out.ids.try_emplace(candidate, 2).second) return candidate;
    }
}

std::string indentation(int depth) { return common::spaces(4L * depth); }

std::string plainFrame(const Run&, std::string&& items) { return "\n" + std::move(items) + "\n"; }

}  // namespace xdgmenu
