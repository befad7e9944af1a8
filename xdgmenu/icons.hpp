// Icons as files, found through the mini-icons folder and the GTK+ 2 icon
// theme: in angle brackets for Fluxbox, plain paths for Openbox.
#pragma once

#include <memory>
#include <string>

#include "inputs.hpp"

namespace xdgmenu {

// The run's one icon theme. GTK+ is loaded, and the theme made, on the first
// lookup that needs it: loading the toolkit costs about a tenth of a whole
// menu load, and most runs never ask it anything.
struct IconTheme {
    struct Loaded;  // the toolkit library, the calls taken from it, the theme
    int lookupFlags;  // 0, or 1 to keep SVG files out of lookups
    bool tried = false;
    std::unique_ptr<Loaded> loaded;
    // Where the files and folders the lookups depend on are recorded; null: nowhere.
    inputs::Inputs* read = nullptr;

    explicit IconTheme(int flags, inputs::Inputs* read = nullptr);
    ~IconTheme();
};

// The name the theme is asked for: the icon value without a final image extension.
std::string themeIconName(const std::string& icon);
// "<path>", or the bare name when nothing has it.
std::string resolveFluxboxIcon(IconTheme& theme, const std::string& icon);
// The icon's image file for a menu of the given size in pixels: an absolute
// path to a file, else the file in the mini-icons folder, else the theme's;
// empty when it has none.
// svg false keeps SVG files out, whatever the run's flags.
std::string iconFile(IconTheme& theme, const std::string& icon, int size, bool svg);

}  // namespace xdgmenu
