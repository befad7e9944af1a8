// The menu formats wm-xdgmenu writes, one source each, and the window manager
// names that choose them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "xdgmenu.hpp"

namespace xdgmenu {

extern const Format icewm, openbox, jwm, fluxbox, fbpanel;
extern const Format pekwm, windowmaker, awesome;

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
std::string plainFrame(const Run&, std::string&& items);

}  // namespace xdgmenu
