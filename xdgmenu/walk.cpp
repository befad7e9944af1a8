#include "common.hpp"
#include "xdgmenu.hpp"

namespace xdgmenu {

namespace {

// Openbox shows the first menu's items for every later menu with the same id:
// a repeated id gets "-2", "-3", ...; the first keeps the plain id.
std::string uniqueOpenboxId(const std::string& id, Output& out) {
    std::string unique = id;
    for (int n = 2; out.openboxIds.count(unique); ++n) unique = id + "-" + std::to_string(n);
    out.openboxIds.insert(unique);
    return unique;
}

void writeOpening(const Run& run, const menutree::Directory& d, int depth, Output& out) {
    const std::string indent = common::spaces(4L * depth);
    std::string& text = out.text;
    if (run.target == "openbox") {
        std::string id = uniqueOpenboxId("openbox-" + d.menuId, out);
        text += indent + "<menu id=\"" + common::escapeXml(id) + "\" label=\"" + common::escapeXml(d.name) +
                "\" icon=\"" + common::escapeXml(d.icon) + "\">\n";
    } else if (run.target == "jwm") {
        text += indent + "<Menu label=\"" + common::escapeXml(d.name) + "\" icon=\"" + common::escapeXml(d.icon) +
                "\" height=\"16\">\n";
    } else if (run.target == "icewm") {
        text += indent + "menu \"" + common::escapeIceLabel(d.name) + "\" " + common::iceBareIcon(d.icon) + " {\n";
    } else if (run.target == "fluxbox") {
        text += " [submenu] (" + common::escapeFluxboxLabel(d.name) + ") " + common::oneLine(run.resolveIcon(d.icon)) + "\n";
    } else if (run.target == "fbpanel") {
        text += "menu  {\n name = " + common::oneLine(d.name) + "\n" + fbpanelImage(common::oneLine(d.icon)) + "\n";
    }
}

void writeClosing(const Run& run, int depth, Output& out) {
    const std::string indent = common::spaces(4L * depth);
    if (run.target == "openbox")
        out.text += indent + "</menu>\n";
    else if (run.target == "jwm")
        out.text += indent + "</Menu>\n";
    else if (run.target == "icewm" || run.target == "fbpanel")
        out.text += indent + "}\n";
    else if (run.target == "fluxbox")
        out.text += " [end]\n";
}

}  // namespace

std::string menuText(const Run& run, const menutree::Directory& root) {
    Output out;
    walkDirectory(run, root, true, run.baseDepth, out);
    return std::move(out.text);
}

// A separator is written only in front of a following directory or entry of the
// same directory, at that item's depth; a run of them gives one.
void walkDirectory(const Run& run, const menutree::Directory& directory, bool isRoot, int depth, Output& out) {
    const bool enclosed = !isRoot && !directory.items.empty();
    if (enclosed) writeOpening(run, directory, depth, out);
    const int itemDepth = enclosed ? depth + 1 : depth;
    bool separatorPending = false;
    for (const menutree::Item& item : directory.items) {
        switch (item.type) {
            case menutree::directoryItem:
                if (separatorPending) writeSeparator(run, itemDepth, out);
                walkDirectory(run, *item.directory, false, itemDepth, out);
                separatorPending = false;
                break;
            case menutree::entryItem:
                if (separatorPending) writeSeparator(run, itemDepth, out);
                writeEntry(run, item.entry, itemDepth, out);
                separatorPending = false;
                break;
            case menutree::separatorItem:
                separatorPending = true;
                break;
            default:  // headers and aliases write nothing
                break;
        }
    }
    if (enclosed) writeClosing(run, depth, out);
}

}  // namespace xdgmenu
