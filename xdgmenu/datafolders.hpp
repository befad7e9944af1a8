// The data folders a run reads desktop files from: XDG_DATA_HOME, then each
// of XDG_DATA_DIRS, with the Flatpak and Snap export folders a session started
// without /etc/profile lacks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inputs.hpp"

namespace xdgmenu {

// What XDG_DATA_DIRS becomes with the export folders, and the folders looked
// at to decide it, with their states then (each an input of the run).
struct ExportFolders {
    std::optional<std::string> dataDirs;  // the new value; none when it stays as it is
    std::vector<inputs::Input> checked;
};

// Debian's session scripts put the Flatpak folders (the user's, then the
// system's) before the others and Snap's after them; a folder already listed,
// with or without a final "/", is not added again. Only folders that exist are
// added, unless evenAbsent: then every one that is not listed, so that a
// folder made later (by the first "flatpak install") is read once it is there.
ExportFolders withExportFolders(const std::string& dataDirs, const std::string& dataHome, bool evenAbsent);

// XDG_DATA_HOME's folder, then XDG_DATA_DIRS's, as the environment has them now.
std::vector<std::string> dataFolders();

}  // namespace xdgmenu
