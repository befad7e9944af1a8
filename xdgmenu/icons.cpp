#include <dlfcn.h>

#include <optional>
#include <vector>

#include <gtk/gtk.h>

#include "common.hpp"
#include "icons.hpp"

namespace xdgmenu {

namespace {
const std::string miniIcons = "/usr/local/lib/X11/mini-icons/";
constexpr int fluxboxIconSize = 24;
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

IconTheme::IconTheme(int flags, inputs::Inputs* r) : lookupFlags(flags), read(r) {}
IconTheme::~IconTheme() = default;

namespace {

// A file looked for by name: most icons are in none of these places.
void record(IconTheme& holder, const std::string& path) {
    if (holder.read) inputs::addEntry(*holder.read, path);
}

std::string orDefault(const std::string& value, const std::string& fallback) { return value.empty() ? fallback : value; }

// What the theme's lookups depend on besides the files the toolkit reads
// itself: every folder of the icon folders (a file added or removed changes
// its folder), and the toolkit's settings files, which name the theme.
void recordThemeInputs(inputs::Inputs& read) {
    const std::string home = common::getenv("HOME");
    const std::string configHome = orDefault(common::getenv("XDG_CONFIG_HOME"), home + "/.config");
    const std::string dataHome = orDefault(common::getenv("XDG_DATA_HOME"), home + "/.local/share");
    const std::vector<std::string> dataDirs =
        common::split(orDefault(common::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"), ':');
    inputs::addTree(read, home + "/.icons");
    inputs::addTree(read, dataHome + "/icons");
    for (const std::string& dir : dataDirs)
        if (!dir.empty()) inputs::addTree(read, dir + "/icons");
    for (const std::string& dir : dataDirs)
        if (!dir.empty()) inputs::addTree(read, dir + "/pixmaps");
    inputs::addTree(read, "/usr/share/pixmaps");
    inputs::add(read, configHome + "/gtk-3.0/settings.ini");
    inputs::add(read, home + "/.gtkrc-2.0");
    for (const std::string& file : common::split(common::getenv("GTK2_RC_FILES"), ':'))
        if (!file.empty()) inputs::add(read, file);
    inputs::add(read, "/etc/gtk-3.0/settings.ini");
    inputs::add(read, "/etc/gtk-2.0/gtkrc");
}

// The loaded toolkit with its theme, or nothing when it cannot be had.
IconTheme::Loaded* loadedToolkit(IconTheme& holder) {
    if (!holder.tried) {
        holder.tried = true;
        if (holder.read) recordThemeInputs(*holder.read);
        // Never unloaded: the types the toolkit registers with GObject outlive it.
        if (void* library = dlopen(gtkLibrary, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
            holder.loaded = std::make_unique<IconTheme::Loaded>(library);
    }
    return holder.loaded && holder.loaded->theme ? holder.loaded.get() : nullptr;
}
}  // namespace

// Desktop files name icons in reverse-DNS form (org.xfce.mousepad), so only a
// final image extension is cut for the theme; every other dot is part of the name.
std::string themeIconName(const std::string& icon) {
    const std::size_t dot = icon.rfind('.');
    if (dot == std::string::npos) return icon;
    const std::string extension = common::lowercase(std::string_view(icon).substr(dot + 1));
    const bool image = extension == "png" || extension == "xpm" || extension == "svg" || extension == "svgz";
    return image ? icon.substr(0, dot) : icon;
}

namespace {
// The file the theme gives for a name at the size asked; empty when it has none.
std::optional<std::string> themeFile(IconTheme& holder, const std::string& name, int size, bool svg = true) {
    IconTheme::Loaded* gtk = loadedToolkit(holder);
    if (!gtk) return std::nullopt;
    const int flags = holder.lookupFlags | (svg ? 0 : GTK_ICON_LOOKUP_NO_SVG);
    HeldIconInfo found(gtk->lookupIcon(gtk->theme, name.c_str(), size, static_cast<GtkIconLookupFlags>(flags)),
                       gtk->infoFree);
    if (!found.info) return std::nullopt;
    const gchar* file = gtk->infoFilename(found.info);
    return std::string(file ? file : "");
}

}  // namespace

// An absolute path wins, then the mini-icons folder (extension kept), then the
// theme; a name the theme lacks is written bare.
std::string resolveFluxboxIcon(IconTheme& holder, const std::string& icon) {
    if (icon.rfind('/', 0) == 0) return "<" + icon + ">";
    record(holder, miniIcons + icon);
    if (common::exists(miniIcons + icon)) return "<" + miniIcons + icon + ">";
    const std::string name = themeIconName(icon);
    const std::optional<std::string> file = themeFile(holder, name, fluxboxIconSize);
    if (!file) return name;
    return file->empty() ? std::string() : std::string("<").append(*file).append(">");
}

// Only a path to an image file makes an icon for the formats that read icons
// as files (Openbox complains about anything else), so whatever does not lead
// to a file gives nothing.
std::string iconFile(IconTheme& holder, const std::string& icon, int size, bool svg) {
    const auto allowed = [svg](std::string path) {
        const std::string lower = common::lowercase(path);
        return svg || !(lower.ends_with(".svg") || lower.ends_with(".svgz")) ? path : std::string();
    };
    if (icon.empty()) return std::string();
    if (icon.rfind('/', 0) == 0) {
        record(holder, icon);
        return common::isRegularFile(icon) ? allowed(icon) : std::string();
    }
    record(holder, miniIcons + icon);
    if (common::isRegularFile(miniIcons + icon)) return allowed(miniIcons + icon);
    return allowed(themeFile(holder, themeIconName(icon), size, svg).value_or(std::string()));
}

}  // namespace xdgmenu
