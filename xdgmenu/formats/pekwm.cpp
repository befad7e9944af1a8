// pekwm: Entry, Submenu and Separator sections for an INCLUDE inside a
// Submenu of its menu file, or a Dynamic section for a "Dynamic" action.
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// pekwm scales an icon to 16 px; a 24 px file shrinks cleanly.
constexpr int iconSize = 24;

// pekwm loads PNG, JPEG and XPM icons, no SVG; an icon it cannot have is left out.
std::string iconFile(const Run& run, const std::string& icon) {
    return run.iconFile(icon, askedIconSize(run, iconSize), IconKinds::raster);
}

std::string iconPart(const Run& run, const std::string& icon) {
    const std::string file = writtenIcon(run, icon);
    return file.empty() ? std::string() : "Icon = \"" + common::escapePekwmPath(file) + "\"; ";
}

// A submenu's icon is the first line of its section.
void openSubmenu(const Run& run, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "Submenu = \"" + common::escapePekwmLabel(d.name) + "\" {\n";
    const std::string file = writtenIcon(run, d.icon);
    if (!file.empty()) out.text += indentation(depth + 1) + "Icon = \"" + common::escapePekwmPath(file) + "\"\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "}\n";
}

// The "&" lets pekwm's shell return at once, whatever the command runs.
void entry(const Run& run, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "Entry = \"" + common::escapePekwmLabel(e.name) + "\" { " + iconPart(run, e.icon) +
                "Actions = \"Exec " + common::escapePekwmCommand(common::shellBackground(common::oneLineCommand(command))) +
                "\" }\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "Separator {}\n"; }

// pekwm leaves out an entry without actions: this one runs a command that does nothing.
void noticeItem(const Run&, const std::string& text, int depth, Output& out) {
    out.text += indentation(depth) + "Entry = \"" + common::escapePekwmLabel(text) + "\" { Actions = \"Exec true &\" }\n";
}

// A Dynamic action reads the command's output as one "Dynamic { ... }" section.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "Dynamic {\n" + std::move(items) + "}\n";
}

}  // namespace

const Format pekwm{.name = "pekwm",
                   .baseDepth = 1,
                   .pipeMenu = true,
                   .openSubmenu = openSubmenu,
                   .closeSubmenu = closeSubmenu,
                   .entry = entry,
                   .separator = separator,
                   .frame = frame,
                   .noticeItem = noticeItem,
                   .icon = iconFile};

}  // namespace xdgmenu
