// --watch: the menu file kept up to date while the tool stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "inputs.hpp"

namespace xdgmenu {

// What one rewrite of the file gave.
struct Rewrite {
    bool ok = false;       // the file holds the menu as it is now
    bool changed = false;  // and it did not before
    // Every file and folder the rewrite read, with the state it read: the
    // list the cache keeps is the list the watcher watches.
    std::vector<inputs::Input> read;
};

struct Watch {
    std::string output;    // the file written
    std::string onChange;  // run through /bin/sh after a rewrite that changed it; empty: none
};

// Rewrites the file now and after every change of what the last rewrite read,
// a second after the last change of a burst, until SIGTERM, SIGINT or SIGHUP;
// a failed rewrite is told (by rewrite) and watching goes on. Where the
// system gives no more watches, the reads are checked every few seconds
// instead, and that is told. Gives the exit status.
int watch(const Watch& watch, const std::function<Rewrite()>& rewrite);

}  // namespace xdgmenu
