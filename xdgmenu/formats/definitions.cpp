// Submenus written as menu definitions of their own: a definition cannot stand
// inside another, so the enclosing one waits on a stack while a submenu's is
// written, and a finished one is kept to follow the root's items.
#include <utility>

#include "formats.hpp"

namespace xdgmenu {

std::string definedMenuName(std::string_view rootName, const std::string& menuId, Output& out) {
    std::string name(rootName);
    name += '-';
    for (const char c : menuId) {
        if (c >= 'A' && c <= 'Z') {
            name += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            name += c;
        } else {
            name += '-';
        }
    }
    return uniqueName(name, out);
}

void beginDefinition(std::string&& head, Output& out) {
    out.unfinished.push_back(std::move(out.text));
    out.text = std::move(head);
}

void endDefinition(std::string_view tail, Output& out) {
    out.definitions += "\n";
    out.definitions += out.text;
    out.definitions += tail;
    out.text = std::move(out.unfinished.back());
    out.unfinished.pop_back();
}

}  // namespace xdgmenu
