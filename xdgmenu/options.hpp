// wm-xdgmenu's command line: the options, which may stand before or after the
// window manager's name, and the words that are not options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xdgmenu {

struct Options {
    bool help = false;
    bool version = false;
    bool pipe = false;
    std::string windowManager;  // empty when none was named
    bool noSvg = false;         // the one extra word after the name
    std::string noSvgWord;      // that word, as given
    std::string output;         // -o FILE; empty: standard output
    bool noCache = false;
    bool watch = false;
    std::string onChange;  // shell command run after --watch changed the output file
    std::string iconTheme;  // empty: the user's setting, else the default
    int iconSize = 0;       // 0: each format's own size
    long maxItems = -1;     // --max-items; -1: each format's own number
    bool actions = false;
    std::vector<std::string> excludes;  // desktop-file id globs
    std::vector<std::string> prepend;   // files of the user's own items, in order
    std::vector<std::string> append;
    // --desktop: the desktops OnlyShowIn and NotShowIn are judged for, in
    // place of XDG_CURRENT_DESKTOP's; none when not given (empty: no desktop).
    std::optional<std::string> desktop;
    bool once = false;  // each desktop-file id at its first place only
    bool onlyXdgDataDirs = false;  // no Flatpak or Snap folders added to XDG_DATA_DIRS
    bool why = false;
    std::vector<std::string> whyIds;  // with --why: the desktop-file ids asked about; empty: all
    std::string error;  // a message naming the option that is wrong; the rest is then unset
};

// argv as given. The words that are not options keep the argument line's rule:
// they are joined and cut at spaces again, word 1 is the window manager's name
// and exactly one more word keeps SVG files out.
Options parseOptions(int argc, const char* const* argv);

// --help's lines for the options, one line each.
std::string optionsHelp();

}  // namespace xdgmenu
