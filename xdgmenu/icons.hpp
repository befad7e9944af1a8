// Fluxbox icons: file paths in angle brackets, found through the mini-icons
// folder and the GTK+ 2 icon theme.
#pragma once

#include <string>

typedef struct _GtkIconTheme GtkIconTheme;

namespace xdgmenu {

// flags: 0, or 1 to keep SVG files out of theme lookups.
std::string resolveFluxboxIcon(GtkIconTheme* theme, int flags, const std::string& icon);

}  // namespace xdgmenu
