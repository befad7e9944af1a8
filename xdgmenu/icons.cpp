#include <gtk/gtk.h>

#include "common.hpp"
#include "icons.hpp"

namespace xdgmenu {

namespace {
const std::string miniIcons = "/usr/local/lib/X11/mini-icons/";
constexpr int iconSize = 24;

struct HeldIconInfo {
    GtkIconInfo* info;
    explicit HeldIconInfo(GtkIconInfo* i) : info(i) {}
    HeldIconInfo(const HeldIconInfo&) = delete;
    HeldIconInfo& operator=(const HeldIconInfo&) = delete;
    ~HeldIconInfo() {
        if (info) gtk_icon_info_free(info);
    }
};
}  // namespace

// An absolute path wins, then the mini-icons folder (extension kept), then the
// theme, asked for the name cut at its first ".".
std::string resolveFluxboxIcon(GtkIconTheme* theme, int flags, const std::string& icon) {
    if (icon.rfind('/', 0) == 0) return "<" + icon + ">";
    if (common::exists(miniIcons + icon)) return "<" + miniIcons + icon + ">";
    const std::string themeName = common::orEmpty(common::left(icon, common::instr(icon, ".") - 1));
    HeldIconInfo found(
        gtk_icon_theme_lookup_icon(theme, themeName.c_str(), iconSize, static_cast<GtkIconLookupFlags>(flags)));
    if (!found.info) return themeName;
    const gchar* file = gtk_icon_info_get_filename(found.info);
    return file && *file ? "<" + std::string(file) + ">" : std::string();
}

}  // namespace xdgmenu
