// Icons as files, found through the mini-icons folder, the GTK+ 2 icon theme
// the user chose with its fall-backs, and the pixmaps folder: in angle
// brackets for Fluxbox, plain paths for the other formats that read files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xdgmenu {

// The run's one icon theme. GTK+ is loaded, and the theme made, on the first
// lookup that needs it: loading the toolkit costs about a tenth of a whole
// menu load, and most runs never ask it anything.
struct IconTheme {
    struct Loaded;  // the toolkit library, the calls taken from it, the theme
    int lookupFlags;  // 0, or 1 to keep SVG files out of lookups
    std::string commandLineTheme;  // --icon-theme; empty: the user's setting
    bool tried = false;
    std::unique_ptr<Loaded> loaded;
    std::string notice;  // for the user, once the theme is settled: a theme named that is not installed
    std::string themeName;  // the theme settled on: the first of the chain the toolkit looks icons up in
    std::vector<std::string> consulted;  // the files the choice of the theme looked at (IconThemeChoice)
    std::optional<std::vector<std::string>> pixmaps;  // the pixmaps folder's names, read once

    IconTheme(int flags, std::string theme);
    ~IconTheme();
};

// The folder of unthemed pictures asked after the theme chain.
inline constexpr const char* pixmapsFolder = "/usr/share/pixmaps";
// The names in the pixmaps folder, read on the first call.
const std::vector<std::string>& pixmapNames(IconTheme& theme);

// The name the theme is asked for: the icon value without a final image extension.
std::string themeIconName(const std::string& icon);
// Fluxbox's size when --icon-size does not set one.
inline constexpr int fluxboxIconSize = 24;
// "<path>", or the bare name when nothing has it. Fluxbox draws no SVG, so
// only a PNG or XPM file is taken from the theme or the pixmaps folder.
std::string resolveFluxboxIcon(IconTheme& theme, const std::string& icon, int size = fluxboxIconSize);
// The icon's image file for a menu of the given size in pixels: an absolute
// path to a file, else the file in the mini-icons folder, else the theme
// chain's, else the pixmaps folder's; empty when none has it.
// svg false keeps SVG files out, whatever the run's flags: the best PNG or XPM
// is then taken, of another size of the chain or from the pixmaps folder.
std::string iconFile(IconTheme& theme, const std::string& icon, int size, bool svg);

}  // namespace xdgmenu
