// What the libraries (GLib, GTK+, gnome-menus) would say on standard error is
// no message of this tool: it reports its own failures in its own words.
#pragma once

namespace xdgmenu {

// Before any library call, so that a child process forked later is quiet too.
void silenceLibraryMessages();

}  // namespace xdgmenu
