#include "common.hpp"
#include "xdgmenu.hpp"

namespace xdgmenu {

std::string fbpanelImage(const std::string& icon) {
    return (icon.rfind('/', 0) == 0 ? " image = " : " image = /var/local/icons/") + icon;
}

void writeEntry(const Run& run, const menutree::Entry& entry, int depth, Output& out) {
    const std::string indent = common::spaces(4L * depth);
    const std::string command =
        (entry.terminal ? run.terminalPrefix : std::string()) + common::removeFieldCodes(entry.command);
    std::string& text = out.text;
    if (run.target == "openbox") {
        text += indent + "<item label=\"" + common::escapeXml(entry.name) + "\" icon=\"" +
                common::escapeXml(entry.icon) + "\">\n";
        text += indent + "    <action name=\"Execute\">\n";
        text += indent + "        <execute>" + common::escapeXml(command) + "</execute>\n";
        text += indent + "    </action>\n";
        text += indent + "</item>\n";
    } else if (run.target == "jwm") {
        text += indent + "<Program label=\"" + common::escapeXml(entry.name) + "\" icon=\"" +
                common::escapeXml(entry.icon) + "\">" + common::escapeXml(command) + "</Program>\n";
    } else if (run.target == "icewm") {
        text += indent + "prog \"" + common::escapeIceLabel(entry.name) + "\" \"" +
                common::escapeIceQuoted(entry.icon) + "\" " + common::oneLine(command) + "\n";
    } else if (run.target == "fluxbox") {
        text += "  [exec] (" + common::escapeFluxboxLabel(entry.name) + ") {" +
                common::escapeFluxboxCommand(command) + "} " + common::oneLine(run.resolveIcon(entry.icon)) + "\n";
    } else if (run.target == "fbpanel") {
        text += " item {\n  name = " + common::oneLine(entry.name) + "\n " + fbpanelImage(common::oneLine(entry.icon)) +
                "\n  action = " + common::oneLine(command) + "\n }\n";
    }
}

void writeSeparator(const Run& run, int depth, Output& out) {
    const std::string indent = common::spaces(4L * depth);
    if (run.target == "openbox")
        out.text += indent + "<separator/>\n";
    else if (run.target == "jwm")
        out.text += indent + "<Separator/>\n";
    else if (run.target == "icewm")
        out.text += indent + "separator\n";
    else if (run.target == "fluxbox")
        out.text += " [separator]\n";
    else if (run.target == "fbpanel")
        out.text += " separator {\n }\n";
}

}  // namespace xdgmenu
