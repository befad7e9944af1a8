// pekwm: Entry, Submenu and Separator sections for an INCLUDE inside a
// Submenu of its menu file, or a Dynamic section for a "Dynamic" action.
#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

// pekwm scales an icon to 16 px; a 24 px file shrinks cleanly.
constexpr int iconSize = 24;

// pekwm loads PNG, JPEG and XPM icons, no SVG; an icon it cannot have is left out.
std::string iconPart(const Run& run, const std::string& icon) {
    const std::string file = run.iconFile(icon, iconSize, false);
    return file.empty() ? std::string() : "Icon = \"" + common::escapePekwmPath(file) + "\"; ";
}

void openSubmenu(const Run&, const menutree::Directory& d, int depth, Output& out) {
    out.text += indentation(depth) + "Submenu = \"" + common::escapePekwmLabel(d.name) + "\" {\n";
}

void closeSubmenu(const Run&, const menutree::Directory&, int depth, Output& out) {
    out.text += indentation(depth) + "}\n";
}

// The "&" lets pekwm's shell return at once, whatever the command runs.
void entry(const Run& run, const menutree::Entry& e, const std::string& command, int depth, Output& out) {
    out.text += indentation(depth) + "Entry = \"" + common::escapePekwmLabel(e.name) + "\" { " + iconPart(run, e.icon) +
                "Actions = \"Exec " + common::escapePekwmCommand(common::shellBackground(common::oneLine(command))) +
                "\" }\n";
}

void separator(const Run&, int depth, Output& out) { out.text += indentation(depth) + "Separator {}\n"; }

// A Dynamic action reads the command's output as one "Dynamic { ... }" section.
std::string frame(const Run& run, std::string&& items) {
    if (!run.pipe) return plainFrame(run, std::move(items));
    return "Dynamic {\n" + std::move(items) + "}\n";
}

}  // namespace

const Format pekwm{"pekwm", 1, true, openSubmenu, closeSubmenu, entry, separator, frame};

}  // namespace xdgmenu
