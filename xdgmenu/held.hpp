// One reference of a library object (GLib, gnome-menus), released exactly once.
#pragma once

#include <glib.h>

namespace xdgmenu {

// The release function is part of the type, so only the pointer is stored; copying is deleted, as
// two holders would release one object twice.
template <typename T, auto release>
struct Held {
    T* object;
    explicit Held(T* o) : object(o) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object) release(object);
    }
};

inline void releaseKeyFile(GKeyFile* file) { g_key_file_free(file); }
using HeldKeyFile = Held<GKeyFile, releaseKeyFile>;
inline void releaseError(GError* error) { g_error_free(error); }
using HeldError = Held<GError, releaseError>;
// Frees each string, then the array, which must end in a null.
inline void releaseStrings(gchar** strings) { g_strfreev(strings); }
using HeldStrings = Held<gchar*, releaseStrings>;

}  // namespace xdgmenu
