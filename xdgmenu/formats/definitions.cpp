// Submenus written as menu definitions of their own: a definition cannot stand
// inside another, so the enclosing one waits on a stack while a submenu's is
// written, and a finished one is kept to follow the root's items.
#include <algorithm>
#include <utility>

#include "formats.hpp"

namespace xdgmenu {

// A name longer than this would crowd the label out of a line of a reader
// that reads in pieces; the repeats a cut makes get numbers as any others.
constexpr std::size_t longestMenuName = 200;

std::string definedMenuName(std::string_view rootName, const std::string& menuId, Output& out) {
    std::string name(rootName);
    name += '-';
    for (const char c : std::string_view(menuId).substr(0, longestMenuName - std::min(name.size(), longestMenuName))) {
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
