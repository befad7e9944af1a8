/*
 * Finds the Format that writes a window manager's menu by the name asked for, and gives the
 * formats some helpers they share. Lookup walks one constant table, where several names may lead
 * to one Format. The helpers keep no state here: the ids in use stay in the Output handed in, so
 * names are unique within that Output alone.
 */
#include "formats.hpp"

#include <utility>

#include "common.hpp"

namespace xdgmenu {

namespace {
// Holds the formats' addresses, not copies, so no format need be initialised before it.
constexpr WindowManager names[] = {
    {"icewm", &icewm, "IceWM menu for ~/.icewm/programs, or menuprog"},
    {"icewm-session", &icewm, ""},
    {"openbox", &openbox, "Openbox menu; --pipe: pipe menu in ~/.config/openbox/menu.xml"},
    {"openbox-session", &openbox, ""},
    {"labwc", &labwc, "labwc menu; --pipe: pipe menu in ~/.config/labwc/menu.xml"},
    {"jwm", &jwm, "JWM menu; --pipe: the whole ~/.jwm-menu for an <Include>"},
    {"fluxbox", &fluxbox, "Fluxbox menu lines for ~/.fluxbox/xdg-menu, an [include]"},
    {"fbpanel", &fbpanel, "fbpanel menu plugin body"},
    {"fvwm", &fvwm, "fvwm menus for PipeRead in ~/.fvwm/local.config, or Read"},
    {"twm", &twm, "twm menus for ~/.twmrc (root menu wm-xdgmenu)"},
    {"blackbox", &blackbox, "Blackbox menu lines for ~/.blackbox/xdg-menu, an [include]"},
    {"pekwm", &pekwm, "pekwm menu; --pipe: for a Dynamic entry in ~/.pekwm/menu"},
    {"windowmaker", &windowmaker, "Window Maker list for OPEN_PLMENU in WMRootMenu"},
    {"wmaker", &windowmaker, ""},
    {"awesome", &awesome, "awesome items for ~/.config/awesome/xdg-menu.lua (dofile)"},
    {"jgmenu", &jgmenu, "jgmenu CSV for --csv-file (i3, bspwm, dwm, ...), or --csv-cmd"},
};
}  // namespace

std::span<const WindowManager> windowManagers() { return names; }

// The match is exact, case included; an unknown name gives null.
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
        // A candidate is recorded too: "a" three times gives "a", "a-2", "a-3", and a plain "a-2"
        // after that becomes "a-2-2".
        if (out.ids.try_emplace(candidate, 2).second) return candidate;
    }
}

std::string indentation(int depth) { return common::spaces(4L * depth); }

std::string plainFrame(const Run&, std::string&& items) { return "\n" + std::move(items) + "\n"; }

}  // namespace xdgmenu
