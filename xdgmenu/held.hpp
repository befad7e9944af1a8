// One reference of a library object (GLib, gnome-menus), released exactly once.
#pragma once

namespace xdgmenu {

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

}  // namespace xdgmenu
