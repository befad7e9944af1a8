#include <dlfcn.h>

#include <gtk/gtk.h>

#include "common.hpp"
#include "icons.hpp"

namespace xdgmenu {

namespace {
const std::string miniIcons = "/usr/local/lib/X11/mini-icons/";
constexpr int iconSize = 24;
constexpr const char* gtkLibrary = "libgtk-x11-2.0.so.0";

template <typename Function>
Function call(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

struct HeldIconInfo {
    GtkIconInfo* info;
    void (*release)(GtkIconInfo*);
    HeldIconInfo(GtkIconInfo* i, void (*r)(GtkIconInfo*)) : info(i), release(r) {}
    HeldIconInfo(const HeldIconInfo&) = delete;
    HeldIconInfo& operator=(const HeldIconInfo&) = delete;
    ~HeldIconInfo() {
        if (info) release(info);
    }
};
}  // namespace

struct IconTheme::Loaded {
    void* library;
    GtkIconInfo* (*lookupIcon)(GtkIconTheme*, const gchar*, gint, GtkIconLookupFlags);
    const gchar* (*infoFilename)(GtkIconInfo*);
    void (*infoFree)(GtkIconInfo*);
    GtkIconTheme* theme = nullptr;

    explicit Loaded(void* l)
        : library(l),
          lookupIcon(call<decltype(lookupIcon)>(l, "gtk_icon_theme_lookup_icon")),
          infoFilename(call<decltype(infoFilename)>(l, "gtk_icon_info_get_filename")),
          infoFree(call<decltype(infoFree)>(l, "gtk_icon_info_free")) {
        auto themeNew = call<GtkIconTheme* (*)()>(l, "gtk_icon_theme_new");
        if (themeNew && lookupIcon && infoFilename && infoFree) theme = themeNew();
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() {
        if (theme) g_object_unref(theme);
        dlclose(library);
    }
};

IconTheme::IconTheme(int flags) : lookupFlags(flags) {}
IconTheme::~IconTheme() = default;

namespace {
// The loaded toolkit with its theme, or nothing when it cannot be had.
IconTheme::Loaded* loadedToolkit(IconTheme& holder) {
    if (!holder.tried) {
        holder.tried = true;
        // Never unloaded: the types the toolkit registers with GObject outlive it.
        if (void* library = dlopen(gtkLibrary, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
            holder.loaded = std::make_unique<IconTheme::Loaded>(library);
    }
    return holder.loaded && holder.loaded->theme ? holder.loaded.get() : nullptr;
}
}  // namespace

// An absolute path wins, then the mini-icons folder (extension kept), then the
// theme, asked for the name cut at its first ".".
std::string resolveFluxboxIcon(IconTheme& holder, const std::string& icon) {
    if (icon.rfind('/', 0) == 0) return "<" + icon + ">";
    if (common::exists(miniIcons + icon)) return "<" + miniIcons + icon + ">";
    const std::string themeName = common::orEmpty(common::left(icon, common::instr(icon, ".") - 1));
    IconTheme::Loaded* gtk = loadedToolkit(holder);
    if (!gtk) return themeName;
    HeldIconInfo found(
        gtk->lookupIcon(gtk->theme, themeName.c_str(), iconSize, static_cast<GtkIconLookupFlags>(holder.lookupFlags)),
        gtk->infoFree);
    if (!found.info) return themeName;
    const gchar* file = gtk->infoFilename(found.info);
    return file && *file ? "<" + std::string(file) + ">" : std::string();
}

// The Fluxbox order, without the angle brackets and without a bare name for an
// icon the theme lacks; only an image extension is cut from a theme name.
std::string resolveIconFile(IconTheme& holder, const std::string& icon, int size) {
    if (icon.empty()) return std::string();
    if (icon.rfind('/', 0) == 0) return icon;
    if (common::exists(miniIcons + icon)) return miniIcons + icon;
    std::string themeName = icon;
    for (const std::string_view extension : {".png", ".xpm", ".svg"})
        if (themeName.ends_with(extension)) themeName.resize(themeName.size() - extension.size());
    IconTheme::Loaded* gtk = loadedToolkit(holder);
    if (!gtk) return std::string();
    HeldIconInfo found(
        gtk->lookupIcon(gtk->theme, themeName.c_str(), size, static_cast<GtkIconLookupFlags>(holder.lookupFlags)),
        gtk->infoFree);
    if (!found.info) return std::string();
    const gchar* file = gtk->infoFilename(found.info);
    return file ? std::string(file) : std::string();
}

}  // namespace xdgmenu
