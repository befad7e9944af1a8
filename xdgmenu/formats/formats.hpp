// The menu formats wm-xdgmenu writes, one source each, and the window manager
// names that choose them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "xdgmenu.hpp"

namespace xdgmenu {

extern const Format icewm, openbox, jwm, fluxbox, fbpanel;
extern const Format fvwm, twm, blackbox;
extern const Format pekwm, windowmaker, awesome;
extern const Format labwc, jgmenu;

struct WindowManager {
    std::string_view name;
    const Format* format;
    std::string_view description;  // for --help; empty for an alias listed beside its main name
};

// Every name the command line takes, in the order --help lists them.
std::span<const WindowManager> windowManagers();
// The format of a window manager's name; nothing for a name not in the list.
const Format* formatNamed(std::string_view windowManager);

// The lines shared by formats: indentation by depth, and the frame of a menu
// that is read as a whole file: a line feed, the items, a line feed.
std::string indentation(int depth);
// A menu name or id not yet written: a repeated one gets "-2", "-3", ..., the
// first keeps it. Names are compared as written, since escaping can make two one.
std::string uniqueName(const std::string& name, Output& out);
std::string plainFrame(const Run&, std::string&& items);

// The formats whose submenus are menus defined apart and called by name
// (fvwm, twm): each submenu's name, unique in the output and made of
// lower-case letters, digits and "-" (those window managers compare names
// without case, or take other bytes as marks); and the definition it is
// written in, begun where the submenu opens and ended where it closes.
std::string definedMenuName(std::string_view rootName, const std::string& menuId, Output& out);
void beginDefinition(std::string&& head, Output& out);
void endDefinition(std::string_view tail, Output& out);

}  // namespace xdgmenu
