// Icons as files, found through the mini-icons folder, the GTK+ 2 icon theme
// the user chose with its fall-backs, and the pixmaps folder: in angle
// brackets for Fluxbox, plain paths for the other formats that read files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inputs.hpp"
#include "xdgmenu.hpp"

namespace xdgmenu {

// The run's one icon theme. GTK+ is loaded, and the theme made, on the first
// lookup that needs it, or ahead of it for a format that looks icons up:
// loading the toolkit costs about a tenth of a whole menu load, and most
// runs of the other formats never ask it anything.
struct IconTheme {
    struct Loaded;  // the toolkit library, the calls taken from it, the theme
    int lookupFlags;  // 0, or 1 to keep SVG files out of lookups
    std::string commandLineTheme;  // --icon-theme; empty: the user's setting
    bool tried = false;  // the toolkit loaded, or found missing
    bool looked = false;  // a lookup has asked it
    std::unique_ptr<Loaded> loaded;
    std::string notice;  // for the user, once the theme is settled: a theme named that is not installed
    std::string themeName;  // the theme settled on: the first of the chain the toolkit looks icons up in
    std::optional<std::vector<std::string>> pixmaps;  // the pixmaps folder's names, read once
    std::optional<bool> hasMiniIconsFolder;  // whether the mini-icons folder is there, looked at once
    bool rasterThemesTried = false;  // the themes asked for rasters (rasterThemes) made
    // Where the files and folders the lookups depend on are recorded; null: nowhere.
    inputs::Inputs* read = nullptr;

    IconTheme(int flags, std::string theme, inputs::Inputs* read = nullptr);
    ~IconTheme();
};

// Loads the toolkit and reads the theme ahead of the first lookup, so that a
// run can have that done while it waits for something else; what it reads
// is recorded as a lookup's reads are. A run that then looks nothing up
// writes what it would have written without it.
void prepareIconTheme(IconTheme& theme);

// The folder of unthemed pictures asked after the theme chain.
inline constexpr const char* pixmapsFolder = "/usr/share/pixmaps";
// The names in the pixmaps folder, read on the first call.
const std::vector<std::string>& pixmapNames(IconTheme& theme);

// The name the theme is asked for: the icon value without a final image extension.
std::string themeIconName(const std::string& icon);
// The themes asked, in order, for a PNG or XPM that neither the theme chain
// nor the pixmaps folder has: the SVG-only themes (Papirus) leave the formats
// that draw no SVG without category icons, which Adwaita has as PNG files
// (since Adwaita 46 in AdwaitaLegacy, which Adwaita inherits). A theme not
// installed, or the one the chain starts with, is passed over.
inline constexpr const char* rasterThemes[] = {"Adwaita", "AdwaitaLegacy"};
// Fluxbox's size when --icon-size does not set one.
inline constexpr int fluxboxIconSize = 24;
// "<path>", or the bare name when nothing has it. Fluxbox draws no SVG, so
// only a PNG or XPM file is taken from the theme, the pixmaps folder or the
// raster themes.
std::string resolveFluxboxIcon(IconTheme& theme, const std::string& icon, int size = fluxboxIconSize);
// The icon's image file for a menu of the given size in pixels: an absolute
// path to a file, else the file in the mini-icons folder, else the theme
// chain's, else the pixmaps folder's; empty when none has it.
// Kinds other than any keep SVG files out, whatever the run's flags: the best
// PNG or XPM is then taken, of another size of the chain or from the pixmaps
// folder; raster ones, or any with SVG kept out by the run, go on to the
// raster themes.
std::string iconFile(IconTheme& theme, const std::string& icon, int size, IconKinds kinds);

}  // namespace xdgmenu
