// fvwm: menu commands for Read or PipeRead, one AddToMenu definition per
// submenu, the root's items in the menu named "wm-xdgmenu"; icons as mini-icons.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "common.hpp"
#include "formats.hpp"

namespace xdgmenu {

namespace {

constexpr std::string_view rootName = "wm-xdgmenu";
constexpr int iconSize = 16;
constexpr int largestIcon = 24;  // fvwm does not scale a PNG or XPM, and gives up on a menu too big for the screen

// The first bytes of a file, as many as it has up to `size`; none when it
// cannot be read. A menu may look at a thousand icon files.
std::string fileStart(const Run& run, const std::string& path, std::size_t size) {
    std::string text(size, '\0');
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (run.reading) run.reading(path, file);
    std::size_t done = 0;
    if (file >= 0) {
        while (done < size) {
            const ssize_t n = ::read(file, text.data() + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(file);
    }
    text.resize(done);
    return text;
}

// The width and height a PNG's header or an XPM's values line gives; 0 for
// another kind of file.
std::pair<long, long> imageSize(const Run& run, const std::string& path) {
    const std::string head = fileStart(run, path, 512);
    const std::string_view text(head);
    if (text.starts_with("\x89PNG\r\n\x1a\n") && text.size() >= 24 && text.substr(12, 4) == "IHDR") {
        const auto number = [&](std::size_t at) {
            long n = 0;
            for (std::size_t i = at; i < at + 4; ++i) n = n * 256 + static_cast<unsigned char>(text[i]);
            return n;
        };
        return {number(16), number(20)};
    }
    if (text.starts_with("/* XPM */")) {
        // the first string of the array: "WIDTH HEIGHT COLOURS CHARS-PER-PIXEL"
        const std::size_t quote = text.find('"', text.find('{'));
        if (quote == std::string_view::npos) return {0, 0};
        long width = 0, height = 0;
        if (std::sscanf(std::string(text.substr(quote + 1)).c_str(), "%ld %ld", &width, &height) == 2)
            return {width, height};
    }
    return {0, 0};
}

// Whether an SVG file's root element has a viewBox attribute: fvwm draws
// none that lacks one (it cannot scale it). Comments, the XML declaration
// and a document type before the root are passed over.
bool hasViewBox(const Run& run, const std::string& path) {
    const std::string text = fileStart(run, path, 64 * 1024);
    std::size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string::npos) return false;
        const std::string_view rest = std::string_view(text).substr(at);
        const std::string_view end = rest.starts_with("<?") ? "?>" : rest.starts_with("<!--") ? "-->" : rest.starts_with("<!") ? ">" : "";
        if (end.empty()) break;
        at = text.find(end, at + 2);
        if (at == std::string::npos) return false;
        at += end.size();
    }
    // the root's name, then its attributes up to the tag's end
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t i = at + 1;
    while (i < text.size() && !blank(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    const std::string_view name = std::string_view(text).substr(at + 1, i - at - 1);
    if (name != "svg" && !name.ends_with(":svg")) return false;
    while (i < text.size() && text[i] != '>') {
        while (i < text.size() && blank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !blank(text[i]) && text[i] != '=' && text[i] != '>') ++i;
        const std::string_view attribute = std::string_view(text).substr(start, i - start);
        while (i < text.size() && blank(text[i])) ++i;
        if (i >= text.size() || text[i] != '=') {
            if (i == start) ++i;  // a "/" or a stray byte
            continue;
        }
        ++i;
        while (i < text.size() && blank(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string::npos) return false;
        if (attribute == "viewBox") return true;
        i = close + 1;
    }
    return false;
}

// A path with a byte fvwm reads as a mark cannot be written.
bool writablePath(const std::string& file) {
    return std::none_of(file.begin(), file.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '%' || c == '*' || c == '&' || c == '$' || c == '"' ||
               c == '\\';
    });
}

// The %FILE% mark in front of a label: a PNG or XPM of at most 24 px, or an
// SVG with a viewBox drawn at the size asked (16 unless the run asks
// another, at most 24); for an SVG without one, the theme chain's PNG or XPM.
std::string miniIcon(const Run& run, const std::string& icon) {
    if (!run.iconFile) return std::string();
    const int size = std::min(askedIconSize(run, iconSize), largestIcon);
    std::string file = run.iconFile(icon, size, IconKinds::any);
    if (file.ends_with(".svg") && writablePath(file)) {
        if (hasViewBox(run, file)) return "%" + file + ":" + std::to_string(size) + "x" + std::to_string(size) + "%";
        file = run.iconFile(icon, size, IconKinds::chainRaster);
    }
    if (file.empty() || !writablePath(file)) return std::string();
    const auto [width, height] = imageSize(run, file);
    if (width <= 0 || height <= 0 || width > largestIcon || height > largestIcon) return std::string();
    return "%" + file + "%";
}

// Every menu is emptied before it is filled, so that reading the output again
// (a second Read, or a PipeRead each time the menu opens) does not add its
// items twice; "recreate" keeps a menu's dynamic actions.
std::string definitionHead(std::string_view name) {
    return "DestroyMenu recreate " + std::string(name) + "\nAddToMenu " + std::string(name);
}

void openSubmenu(const Run& run, const menutree::Directory& d, int, Output& out) {
    const std::string name = definedMenuName(rootName, d.menuId, out);
    const std::string label = common::escapeFvwmLabel(d.name);
    out.text += "+ \"" + writtenIcon(run, d.icon) + label + "\" Popup " + name + "\n";
    beginDefinition(definitionHead(name) + " \"" + label + "\" Title\n", out);
}

void closeSubmenu(const Run&, const menutree::Directory&, int, Output& out) { endDefinition("", out); }

// Exec hands the rest of the line to /bin/sh; "exec" in front saves a shell
// process, but runs only the first command of "a; b" or "a && b".
void entry(const Run& run, const menutree::Entry& e, const std::string& command, int, Output& out) {
    const std::string line = common::oneLineCommand(command);
    const std::string_view exec = common::isSimpleShellCommand(line) ? "exec " : "";
    out.text += "+ \"" + writtenIcon(run, e.icon) + common::escapeFvwmLabel(e.name) + "\" Exec " + std::string(exec) +
                common::escapeFvwmCommand(line) + "\n";
}

void separator(const Run&, int, Output& out) { out.text += "+ \"\" Nop\n"; }

// A Nop with a label is a line of text in the menu.
void noticeItem(const Run&, const std::string& text, int, Output& out) {
    out.text += "+ \"" + common::escapeFvwmLabel(text) + "\" Nop\n";
}

// The same commands serve Read and PipeRead.
std::string frame(const Run&, std::string&& items) { return "\n" + definitionHead(rootName) + "\n" + std::move(items); }

}  // namespace

// fvwm 2.7 reads a file in pieces of 1022 bytes, the line feed included, and
// runs the rest of a longer line as a command of its own while it reads.
constexpr std::size_t fvwmMaxLine = 1021;

const Format fvwm{.name = "fvwm",
                  .baseDepth = 0,
                  .pipeMenu = true,
                  .openSubmenu = openSubmenu,
                  .closeSubmenu = closeSubmenu,
                  .entry = entry,
                  .separator = separator,
                  .frame = frame,
                  .maxLine = fvwmMaxLine,
                  .noticeItem = noticeItem,
                  .icon = miniIcon};

}  // namespace xdgmenu
