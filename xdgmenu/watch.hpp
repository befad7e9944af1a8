// --watch: the menu file kept up to date while the tool stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace xdgmenu {

// What one rewrite of the file gave.
struct Rewrite {
    bool ok = false;       // the file holds the menu as it is now
    bool changed = false;  // and it did not before
    std::string menuPath;  // the menu file the library read; empty when none was
    std::string tree;      // the tree it read, as menutree::encode writes it; empty: no root
    std::vector<std::string> read;  // further files the menu came from (the icon theme's settings)
};

// A path the menu depends on beyond what the menu library watches. A path
// that does not exist yet is watched for from its nearest existing folder.
struct WatchedPath {
    std::string path;
    int depth = 0;  // how many levels of subfolders are watched too
};

struct Watch {
    std::string output;    // the file written
    std::string onChange;  // run through /bin/sh after a rewrite that changed it; empty: none
    std::vector<WatchedPath> paths;
};

// The folders and files the menu depends on that the library does not watch
// for us: the folders menu files and desktop files are looked for in (also
// when they do not exist yet), the icon themes and the GTK settings.
std::vector<WatchedPath> watchedPaths(const std::vector<std::string>& menuFolders);

// Rewrites the file now and after every change, a second after the last of a
// burst, until SIGTERM, SIGINT or SIGHUP; a failed rewrite is told (by
// rewrite) and watching goes on. Gives the exit status.
int watch(const Watch& watch, const std::function<Rewrite()>& rewrite);

}  // namespace xdgmenu
