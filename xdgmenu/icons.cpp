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

// Unlike the Fluxbox lookup, a theme name keeps its dots. A path to no file
// gives nothing (the window manager would complain on every load); an SVG file found by path or in the mini-icons folder is left out as
// the theme leaves its SVG files out.
std::string resolveIconFile(IconTheme& holder, const std::string& icon, bool svg) {
    const auto allowed = [&](const std::string& path) {
        return svg || !(path.ends_with(".svg") || path.ends_with(".svgz")) ? path : std::string();
    };
    if (icon.empty()) return std::string();
    if (icon.rfind('/', 0) == 0) return common::exists(icon) ? allowed(icon) : std::string();
    if (common::exists(miniIcons + icon)) return allowed(miniIcons + icon);
    // Only an image extension is cut: "org.gnome.Calculator" is a theme name as it is.
    std::string themeName = icon;
    for (const std::string_view extension : {".png", ".xpm", ".svg", ".svgz"})
        if (themeName.ends_with(extension)) themeName.resize(themeName.size() - extension.size());
    IconTheme::Loaded* gtk = loadedToolkit(holder);
    if (!gtk || themeName.empty()) return std::string();
    const int flags = holder.lookupFlags | (svg ? 0 : GTK_ICON_LOOKUP_NO_SVG);
    HeldIconInfo found(gtk->lookupIcon(gtk->theme, themeName.c_str(), iconSize, static_cast<GtkIconLookupFlags>(flags)),
                       gtk->infoFree);
    if (!found.info) return std::string();
    const gchar* file = gtk->infoFilename(found.info);
    return file ? allowed(file) : std::string();
}

}  // namespace xdgmenu
