// Any tree the menu-loading child can hand over, written in every format: the
// line formats never let a value change the menu's lines, and the XML formats
// parse with libxml2, the parser Openbox reads its menus with, Openbox's ids unique;
// jgmenu's lines are each read as what they were written for.
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include <libxml/parser.h>

#include "checks.hpp"
#include "common.hpp"
#include "formats/formats.hpp"
#include "menutree.hpp"
#include "xdgmenu.hpp"

namespace {

using menutree::Directory;

// The same tree with every non-empty value made "x": the lines it gives are the
// lines the menu must have whatever its values hold.
Directory shapeOf(const Directory& d) {
    const auto x = [](const std::string& value) { return value.empty() ? value : std::string("x"); };
    Directory shape;
    shape.menuId = x(d.menuId);
    shape.name = x(d.name);
    shape.icon = x(d.icon);
    for (const menutree::Item& item : d.items) {
        menutree::Item copy;
        copy.type = item.type;
        if (item.directory) copy.directory = std::make_unique<Directory>(shapeOf(*item.directory));
        copy.entry = item.entry;
        copy.entry.name = x(item.entry.name);
        copy.entry.command = x(item.entry.command);
        copy.entry.icon = x(item.entry.icon);
        for (menutree::Action& action : copy.entry.actions) {
            action.name = x(action.name);
            action.icon = x(action.icon);
            action.command = x(action.command);
        }
        shape.items.push_back(std::move(copy));
    }
    return shape;
}

long lineCount(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0, start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// jgmenu reads each line as its fields, a tag, a separator or nothing: no
// line it takes for a comment, a widget, an include or a separator but ours,
// no """ but at a field's ends (it refuses the whole menu for one), no line
// that is not UTF-8 (it drops it).
void requireJgmenuLines(const std::string& text) {
    constexpr std::string_view quotes = "\"\"\"";
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view rest(text.data() + start, end - start);
        start = end + 1;
        if (rest.empty() || rest == "^sep()" || rest.starts_with("^tag(")) continue;
        fuzzcheck::require(common::isUtf8(rest), "a jgmenu line that is not UTF-8", text);
        fuzzcheck::require(!rest.starts_with('@') && !rest.starts_with('#') && !rest.starts_with(". ") &&
                               !rest.starts_with('^'),
                           "a jgmenu line read as no item", text);
        for (;;) {
            if (rest.starts_with(quotes)) {
                const std::size_t close = rest.find(quotes, quotes.size());
                fuzzcheck::require(close != std::string_view::npos, "an unclosed jgmenu field", text);
                rest.remove_prefix(close + quotes.size());
                fuzzcheck::require(rest.empty() || rest.front() == ',', "more after a quoted jgmenu field", text);
            } else {
                const std::string_view field = rest.substr(0, rest.find(','));
                fuzzcheck::require(field.find(quotes) == std::string_view::npos, "\"\"\" inside a jgmenu field", text);
                rest.remove_prefix(field.size());
            }
            if (rest.empty()) break;
            rest.remove_prefix(1);
        }
    }
}

// Openbox shows the first menu of an id for every later one.
void requireUniqueMenuIds(xmlNodePtr node, std::set<std::string>& ids, const std::string& menu) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(node->name, BAD_CAST "menu")) {
            if (xmlChar* id = xmlGetProp(node, BAD_CAST "id")) {
                const bool unique = ids.insert(reinterpret_cast<const char*>(id)).second;
                xmlFree(id);
                fuzzcheck::require(unique, "repeated Openbox menu id", menu);
            }
        }
        requireUniqueMenuIds(node->children, ids, menu);
    }
}

void requireXml(const std::string& document, bool uniqueMenuIds, const std::string& menu) {
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "menu.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    fuzzcheck::require(doc != nullptr, "libxml2 refuses the menu", menu);
    std::set<std::string> ids;
    if (uniqueMenuIds) requireUniqueMenuIds(xmlDocGetRootElement(doc), ids, menu);
    xmlFreeDoc(doc);
}

// The document each XML format's output is read as.
std::string xmlDocument(std::string_view format, bool pipe, const std::string& text) {
    if (pipe) return text;
    if (format == "openbox" || format == "labwc")
        return "<openbox_menu xmlns=\"http://openbox.org/3.4/menu\"><menu id=\"root-menu\" label=\"Menu\">" + text +
               "</menu></openbox_menu>";
    return "<JWM><RootMenu onroot=\"1\">" + text + "</RootMenu></JWM>";
}

void silence(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Directory> tree =
        menutree::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tree) return 0;
    xmlSetGenericErrorFunc(nullptr, silence);
    const Directory shape = shapeOf(*tree);
    const int depth = xdgmenu::submenuDepth(*tree, true);
    std::set<const xdgmenu::Format*> done;
    for (const xdgmenu::WindowManager& w : xdgmenu::windowManagers()) {
        // The tool refuses a menu nested deeper than the format's reader takes.
        if (!done.insert(w.format).second || depth > w.format->maxDepth) continue;
        for (const bool pipe : {false, true}) {
            xdgmenu::Run run;
            run.format = w.format;
            run.baseDepth = w.format->baseDepth;
            run.resolveIcon = [](const std::string& icon) { return icon; };
            run.iconFile = [](const std::string& icon, int, xdgmenu::IconKinds) { return icon; };
            run.pipe = pipe;
            run.actions = true;
            // An entry left out is no finding, but its lines rightly differ from the shape's.
            bool leftOut = false;
            run.note = [&leftOut](const std::string&) { leftOut = true; };
            const std::string text = xdgmenu::menuText(run, *tree);
            const std::string_view name = w.format->name;
            if (name == "openbox" || name == "labwc" || name == "jwm") {
                // XML reads a line break in a value as a blank; the parser is the rule here.
                requireXml(xmlDocument(name, pipe, text), name != "jwm", text);
            } else {
                if (name == "jgmenu") requireJgmenuLines(text);
                const std::size_t limit = w.format->maxLine;
                if (limit > 0) fuzzcheck::require(longestLine(text) <= limit, "a line longer than its reader takes", text);
                // Where a line had to be shortened (an icon line given up, an
                // entry left out), the lines rightly differ from the shape's.
                xdgmenu::Format unlimited = *w.format;
                unlimited.maxLine = 0;
                xdgmenu::Run whole = run;
                whole.format = &unlimited;
                if (!leftOut && (limit == 0 || longestLine(xdgmenu::menuText(whole, *tree)) <= limit))
                    fuzzcheck::require(lineCount(text) == lineCount(xdgmenu::menuText(run, shape)),
                                       "a value changed the menu's lines", text);
            }
        }
    }
    return 0;
}
