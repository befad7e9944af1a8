// Where a run finds the desktop's menu file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inputs.hpp"

namespace xdgmenu {

inline constexpr const char* systemMenu = "/etc/xdg/menus/applications.menu";

// The folders a desktop's menu file is looked for in, the user's first, as
// the menu library orders them.
std::vector<std::string> menuFolders(const std::string& configHome);

// The user's applications.menu, else the system's, else the one a desktop
// installed; none when there is none. Every path looked at is recorded by the
// call that looks at it.
std::optional<std::string> findMenuFile(const std::string& configHome, inputs::Inputs& read);

// What a newcomer without any desktop menu is told, beside the line scripts look for.
std::string noMenuAdvice(const std::string& configHome);

}  // namespace xdgmenu
