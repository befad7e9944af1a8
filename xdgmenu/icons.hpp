// Fluxbox icons: file paths in angle brackets, found through the mini-icons
// folder and the GTK+ 2 icon theme.
#pragma once

#include <memory>
#include <string>

namespace xdgmenu {

// The run's one icon theme. GTK+ is loaded, and the theme made, on the first
// lookup that needs it: loading the toolkit costs about a tenth of a whole
// menu load, and most runs never ask it anything.
struct IconTheme {
    struct Loaded;  // the toolkit library, the calls taken from it, the theme
    int lookupFlags;  // 0, or 1 to keep SVG files out of lookups
    bool tried = false;
    std::unique_ptr<Loaded> loaded;

    explicit IconTheme(int flags);
    ~IconTheme();
};

std::string resolveFluxboxIcon(IconTheme& theme, const std::string& icon);
// The same lookup for formats that take a plain file path: the path, or the
// empty text when none is found; svg false keeps SVG files out, whatever the
// run's flags.
std::string resolveIconFile(IconTheme& theme, const std::string& icon, bool svg);

}  // namespace xdgmenu
