// Which icon theme a run looks icons up in: the one named on the command
// line, else the user's GTK setting, else Adwaita, else hicolor. Each function
// here checks the files it reads through inputs::isFile, so that a run that
// records its inputs (read not null) records them where they are read.
#pragma once

#include <string>
#include <vector>

#include <glib.h>

#include "inputs.hpp"

namespace xdgmenu {

inline constexpr const char* defaultIconTheme = "Adwaita";
inline constexpr const char* fallbackIconTheme = "hicolor";

// The folders an icon theme can be installed in, in the toolkit's order:
// ~/.icons, then "icons" in the user's and in each system data folder.
std::vector<std::string> iconThemeFolders();
// Whether some folder of iconThemeFolders() holds NAME/index.theme.
bool iconThemeInstalled(const std::string& name, inputs::Inputs* read);

// The GTK+ 3 settings files that can name the icon theme: the user's
// ($XDG_CONFIG_HOME/gtk-3.0/settings.ini) or the system's (/etc/gtk-3.0/settings.ini).
std::string userGtk3Settings();
std::string systemGtk3Settings();
// gtk-icon-theme-name of a settings.ini's [Settings] group; empty when the file
// or the key is missing.
std::string gtk3SettingsIconTheme(const std::string& path, inputs::Inputs* read);

// The GTK+ 2 resource files of the user, as GTK+ 2 reads them: the files of
// GTK2_RC_FILES when it is set, else ~/.gtkrc-2.0; and the system's (/etc/gtk-2.0/gtkrc).
std::vector<std::string> userGtk2RcFiles();
std::string systemGtk2Rc();
// The last gtk-icon-theme-name the files set, their includes followed; empty
// when none does. newScanner is the toolkit's own gtk_rc_scanner_new.
std::string gtk2RcIconTheme(const std::vector<std::string>& files, GScanner* (*newScanner)(), inputs::Inputs* read);

// The theme a run asks, and a word for the user when the theme named on the
// command line is not installed (it then goes on as if none was named).
// Every file the choice looks at is recorded into read, whether it is there or
// not: the settings files, the resource files and their includes, and the
// index.theme files that tell a theme is installed.
struct IconThemeChoice {
    std::string name;
    std::string notice;
};
IconThemeChoice chooseIconTheme(const std::string& commandLineTheme, GScanner* (*newScanner)(), inputs::Inputs* read);

}  // namespace xdgmenu
