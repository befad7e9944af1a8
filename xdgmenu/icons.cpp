#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

#include "common.hpp"
#include "icons.hpp"
#include "icontheme.hpp"

namespace xdgmenu {

namespace {
const std::string miniIconsFolder = "/usr/local/lib/X11/mini-icons";
const std::string miniIcons = miniIconsFolder + "/";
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
    void (*setCustomTheme)(GtkIconTheme*, const gchar*) = nullptr;
    GtkIconTheme* (*themeNew)() = nullptr;
    gboolean (*hasIcon)(GtkIconTheme*, const gchar*) = nullptr;
    std::vector<GtkIconTheme*> rasterThemes;  // made on the first lookup that needs them

    IconThemeChoice choice;

    // The theme made is the one chooseIconTheme settles; hicolor, the
    // toolkit's own last fall-back, needs no naming.
    Loaded(void* l, const std::string& commandLineTheme, inputs::Inputs* read)
        : library(l),
          lookupIcon(call<decltype(lookupIcon)>(l, "gtk_icon_theme_lookup_icon")),
          infoFilename(call<decltype(infoFilename)>(l, "gtk_icon_info_get_filename")),
          infoFree(call<decltype(infoFree)>(l, "gtk_icon_info_free")) {
        themeNew = call<GtkIconTheme* (*)()>(l, "gtk_icon_theme_new");
        setCustomTheme = call<void (*)(GtkIconTheme*, const gchar*)>(l, "gtk_icon_theme_set_custom_theme");
        hasIcon = call<decltype(hasIcon)>(l, "gtk_icon_theme_has_icon");
        auto rcScannerNew = call<GScanner* (*)()>(l, "gtk_rc_scanner_new");
        if (!themeNew || !lookupIcon || !infoFilename || !infoFree) return;
        choice = chooseIconTheme(commandLineTheme, rcScannerNew, read);
        theme = themeNew();
        if (theme && setCustomTheme && choice.name != fallbackIconTheme) setCustomTheme(theme, choice.name.c_str());
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded() {
        if (theme) g_object_unref(theme);
        for (GtkIconTheme* raster : rasterThemes) g_object_unref(raster);
        dlclose(library);
    }
};

IconTheme::IconTheme(int flags, std::string theme, inputs::Inputs* r)
    : lookupFlags(flags), commandLineTheme(std::move(theme)), read(r) {}
IconTheme::~IconTheme() = default;

namespace {

// A file looked for by name: most icons are in none of these places.
void record(IconTheme& holder, const std::string& path) {
    if (holder.read) inputs::addEntry(*holder.read, path);
}

// The icon's file in the mini-icons folder, when it is there. Most systems
// have no such folder: its state, looked at once, then stands for every
// name in it, and no icon costs a look.
std::optional<std::string> miniIconFile(IconTheme& holder, const std::string& icon, bool (*found)(const std::string&)) {
    if (!holder.hasMiniIconsFolder) {
        const inputs::State folder = holder.read ? inputs::look(*holder.read, miniIconsFolder)
                                                 : inputs::stateOf(miniIconsFolder);
        holder.hasMiniIconsFolder = folder.kind == inputs::State::folder;
    }
    if (!*holder.hasMiniIconsFolder) return std::nullopt;
    record(holder, miniIcons + icon);
    if (!found(miniIcons + icon)) return std::nullopt;
    return miniIcons + icon;
}

// The loaded toolkit with its theme, or nothing when it cannot be had.
IconTheme::Loaded* toolkit(IconTheme& holder) {
    if (!holder.tried) {
        holder.tried = true;
        // Never unloaded: the types the toolkit registers with GObject outlive it.
        if (void* library = inputs::openLibrary(holder.read, gtkLibrary, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE))
            holder.loaded = std::make_unique<IconTheme::Loaded>(library, holder.commandLineTheme, holder.read);
    }
    return holder.loaded && holder.loaded->theme ? holder.loaded.get() : nullptr;
}

// The same for a lookup: the theme settled on is the run's from the first
// one, loaded ahead or not.
IconTheme::Loaded* loadedToolkit(IconTheme& holder) {
    IconTheme::Loaded* gtk = toolkit(holder);
    if (holder.loaded && !holder.looked) {
        holder.looked = true;
        holder.notice = holder.loaded->choice.notice;
        holder.themeName = holder.loaded->choice.name;
    }
    return gtk;
}
}  // namespace

void prepareIconTheme(IconTheme& holder) {
    IconTheme::Loaded* gtk = toolkit(holder);
    // Any question makes the toolkit read the themes' indexes and folders.
    if (gtk && gtk->hasIcon) gtk->hasIcon(gtk->theme, "");
}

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
std::optional<std::string> themeFile(IconTheme& holder, const std::string& name, int size, bool svg) {
    IconTheme::Loaded* gtk = loadedToolkit(holder);
    if (!gtk) return std::nullopt;
    const int flags = holder.lookupFlags | (svg ? 0 : GTK_ICON_LOOKUP_NO_SVG);
    HeldIconInfo found(gtk->lookupIcon(gtk->theme, name.c_str(), size, static_cast<GtkIconLookupFlags>(flags)),
                       gtk->infoFree);
    if (!found.info) return std::nullopt;
    const gchar* file = gtk->infoFilename(found.info);
    return std::string(file ? file : "");
}

bool isSvg(const std::string& path) {
    const std::string lower = common::lowercase(path);
    return lower.ends_with(".svg") || lower.ends_with(".svgz");
}

// For a name the theme chain has only as SVG: a PNG or XPM of it from the
// first raster theme that has one; empty when none does, or when the chain
// has no SVG of it either (a name the user's theme lacks stays without icon,
// as it does in the formats that draw SVG). Each theme is made on the first
// call, once it is found installed; what the toolkit then reads of it is
// recorded by its own reads.
std::string rasterThemeFile(IconTheme& holder, const std::string& name, int size) {
    IconTheme::Loaded* gtk = loadedToolkit(holder);
    if (!gtk || name.empty()) return {};
    {
        // the chain's best file of any kind, whatever the run keeps out
        HeldIconInfo best(gtk->lookupIcon(gtk->theme, name.c_str(), size, GtkIconLookupFlags(0)), gtk->infoFree);
        const gchar* file = best.info ? gtk->infoFilename(best.info) : nullptr;
        if (!file || !isSvg(file)) return {};
    }
    if (!holder.rasterThemesTried) {
        holder.rasterThemesTried = true;
        for (const char* raster : rasterThemes) {
            if (raster == holder.themeName || !gtk->themeNew || !gtk->setCustomTheme) continue;
            if (!iconThemeInstalled(raster, holder.read)) continue;
            if (GtkIconTheme* made = gtk->themeNew()) {
                gtk->setCustomTheme(made, raster);
                gtk->rasterThemes.push_back(made);
            }
        }
    }
    const int flags = holder.lookupFlags | GTK_ICON_LOOKUP_NO_SVG;
    for (GtkIconTheme* raster : gtk->rasterThemes) {
        HeldIconInfo found(gtk->lookupIcon(raster, name.c_str(), size, static_cast<GtkIconLookupFlags>(flags)),
                           gtk->infoFree);
        const gchar* file = found.info ? gtk->infoFilename(found.info) : nullptr;
        if (file && file[0]) return file;
    }
    return {};
}

// The size of a "_WxH" part that ends a name (urxvt_48x48): the larger side;
// 0 when there is none.
int sizePart(std::string_view name) {
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos) return 0;
    const std::string_view size = name.substr(underscore + 1);
    const std::size_t x = size.find('x');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 5 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (x == std::string_view::npos || !digits(size.substr(0, x)) || !digits(size.substr(x + 1))) return 0;
    const int width = std::atoi(std::string(size.substr(0, x)).c_str());
    const int height = std::atoi(std::string(size.substr(x + 1)).c_str());
    return std::max(width, height);
}

bool isPixmapFile(IconTheme& holder, const std::string& path) {
    return holder.read ? inputs::isFile(*holder.read, path) : common::isRegularFile(path);
}

// A picture of that name in the pixmaps folder: the file named exactly
// (PNG, then XPM, then SVG), else the one with a "_WxH" part nearest the
// size asked, the larger of two as near; empty when there is none.
std::string pixmapFile(IconTheme& holder, const std::string& name, int size, bool svg) {
    if (name.empty()) return {};
    static constexpr std::string_view extensions[] = {".png", ".xpm", ".svg"};
    std::string best;
    int bestRank = 0;  // lower is better
    long bestDistance = 0;
    int bestSize = 0;
    for (const std::string& file : pixmapNames(holder)) {
        if (!file.starts_with(name)) continue;
        const std::size_t dot = file.rfind('.');
        if (dot == std::string::npos || dot < name.size()) continue;
        const std::string extension = common::lowercase(std::string_view(file).substr(dot));
        const auto known = std::find(std::begin(extensions), std::end(extensions), extension);
        if (known == std::end(extensions) || (!svg && extension == ".svg")) continue;
        const std::string_view stem = std::string_view(file).substr(0, dot);
        int fileSize = 0;
        if (stem.size() != name.size()) {
            fileSize = stem[name.size()] == '_' ? sizePart(stem) : 0;
            if (fileSize == 0 || stem.rfind('_') != name.size()) continue;
        }
        // exact names first, by extension; then sized names, by nearness
        const int rank = fileSize == 0 ? static_cast<int>(known - std::begin(extensions)) : 3;
        const long distance = fileSize == 0 ? 0 : std::labs(static_cast<long>(fileSize) - size);
        const bool better = best.empty() || rank < bestRank ||
                            (rank == bestRank && rank == 3 &&
                             (distance < bestDistance || (distance == bestDistance && fileSize > bestSize)));
        if (!better || !isPixmapFile(holder, std::string(pixmapsFolder) + "/" + file)) continue;
        best = file;
        bestRank = rank;
        bestDistance = distance;
        bestSize = fileSize;
    }
    return best.empty() ? best : std::string(pixmapsFolder) + "/" + best;
}

}  // namespace

const std::vector<std::string>& pixmapNames(IconTheme& holder) {
    if (!holder.pixmaps) {
        holder.pixmaps.emplace();
        if (DIR* dir = ::opendir(pixmapsFolder)) {
            while (const dirent* e = ::readdir(dir))
                if (e->d_name[0] != '.') holder.pixmaps->emplace_back(e->d_name);
            ::closedir(dir);
            std::sort(holder.pixmaps->begin(), holder.pixmaps->end());  // the same choice whatever the folder's order
        }
    }
    return *holder.pixmaps;
}

// An absolute path wins, then the mini-icons folder (extension kept), then the
// theme chain's PNG or XPM, then the pixmaps folder's, then the raster
// themes'; a name none has is written bare.
std::string resolveFluxboxIcon(IconTheme& holder, const std::string& icon, int size) {
    if (icon.rfind('/', 0) == 0) return "<" + icon + ">";
    if (const std::optional<std::string> mini = miniIconFile(holder, icon, common::exists)) return "<" + *mini + ">";
    const std::string name = themeIconName(icon);
    const std::optional<std::string> file = themeFile(holder, name, size, false);
    if (file) return file->empty() ? std::string() : std::string("<").append(*file).append(">");
    std::string found = pixmapFile(holder, name, size, false);
    if (found.empty()) found = rasterThemeFile(holder, name, size);
    return found.empty() ? name : "<" + found + ">";
}

// Only a path to an image file makes an icon for the formats that read icons
// as files (Openbox complains about anything else), so whatever does not lead
// to a file gives nothing.
std::string iconFile(IconTheme& holder, const std::string& icon, int size, IconKinds kinds) {
    const bool svg = kinds == IconKinds::any && (holder.lookupFlags & GTK_ICON_LOOKUP_NO_SVG) == 0;
    const auto allowed = [svg](std::string path) { return svg || !isSvg(path) ? path : std::string(); };
    if (icon.empty()) return std::string();
    if (icon.rfind('/', 0) == 0) {
        record(holder, icon);
        return common::isRegularFile(icon) ? allowed(icon) : std::string();
    }
    if (const std::optional<std::string> mini = miniIconFile(holder, icon, common::isRegularFile)) return allowed(*mini);
    const std::string name = themeIconName(icon);
    if (std::string file = allowed(themeFile(holder, name, size, svg).value_or(std::string())); !file.empty())
        return file;
    std::string pixmap = pixmapFile(holder, name, size, svg);
    if (!pixmap.empty() || svg || kinds == IconKinds::chainRaster) return pixmap;
    return rasterThemeFile(holder, name, size);
}

}  // namespace xdgmenu
