// menuweave: a JWM and an IceWM menu fragment from the desktop files of the
// user's and the system's application folders, steered by categories.lst and
// menu-root.lst from the first list folder that holds menu-root.lst. Built
// twice: menuweave lists the user's folder first, menuweave-sys the system's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common.hpp"
#include "desktop.hpp"

#ifndef LIST_SYSTEM_FIRST
#define LIST_SYSTEM_FIRST 0
#endif
#ifndef DEFAULT_LIST_FOLDER
#define DEFAULT_LIST_FOLDER "/usr/local/share/wm-menu-tools/menuweave/"
#endif

namespace {

using menuweave::CategoryLine;
using menuweave::DesktopEntry;
using menuweave::DesktopScan;

constexpr const char* programName = LIST_SYSTEM_FIRST ? "menuweave-sys" : "menuweave";

void printUsage() {
    std::printf(
        "Usage: %s\n"
        "Writes a JWM menu fragment, two empty lines, then an IceWM menu fragment, from the\n"
        "desktop files of ~/.local/share/applications and /usr/share/applications\n"
        "(%s).\n"
        "categories.lst and menu-root.lst come from the first of these folders that holds\n"
        "menu-root.lst: the working folder, ${XDG_CONFIG_HOME:-~/.config}/menuweave/ and\n"
        "%s.\n"
        "Any other arguments are ignored. See %s(1).\n",
        programName, LIST_SYSTEM_FIRST ? "the system's folder first" : "the user's folder first",
        DEFAULT_LIST_FOLDER, "menuweave");
}

// The first folder holding a file of that name (of any kind: a FIFO there is
// reported, not passed over).
std::optional<std::string> firstFolderHolding(const std::vector<std::string>& folders, const std::string& file) {
    for (const std::string& folder : folders)
        if (common::exists(folder + file)) return folder;
    return std::nullopt;
}

// A missing list file is an empty list; one that is there must be a regular
// file, since reading a FIFO or /dev/zero would never end.
bool isMissingOrRegular(const std::string& path) { return !common::exists(path) || common::isRegularFile(path); }

// A list file's lines without those holding "#" and the empty ones. printf and
// cat rather than echo and $(<file): dash, Debian's sh, knows neither the bare
// redirection nor an echo that leaves backslashes alone. The path is quoted,
// since it holds HOME or XDG_CONFIG_HOME.
std::string listCommand(const std::string& path) {
    return "printf '%s\\n' \"$(cat -- " + common::shellQuote(path) + ")\" |sed '/#/d;/./!d'";
}

// The desktop files of one folder, in the order ls sorts names in under the
// tool's locale. ls lists the folder itself, so no name goes on a command
// line, however many there are; a NUL ends each name, so a name holding a
// line feed stays one path. Names starting with "." are left out, as a
// "*.desktop" pattern leaves them. A folder that is not there (the user's
// often is not) is no fault; ls tells of any other trouble with it.
std::vector<std::string> desktopFiles(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 && errno == ENOENT) return {};
    const std::string listing = common::exec("ls -1 --zero --quoting-style=literal --show-control-chars -- " +
                                             common::shellQuote(folder + "/"));
    std::vector<std::string> paths;
    for (const std::string& name : common::split(listing, '\0'))
        if (name.ends_with(".desktop")) paths.push_back(folder + "/" + name);
    return paths;
}

// The records trimmed as the one text of lines they once were: blanks go at
// the start of the first and at the end of the last.
void trimOuterBlanks(std::vector<std::string>& records) {
    if (records.empty()) return;
    records.front().erase(0, records.front().find_first_not_of(" \t\r\n"));
    records.back().erase(records.back().find_last_not_of(" \t\r\n") + 1);
}

// A JWM value with a line feed (a desktop file's \n) as a character reference,
// which JWM reads as one: every item stays on a line of its own, where the
// fragments are cut apart.
std::string jwmValue(const std::string& value) {
    std::string escaped;
    for (const char c : common::escapeXml(value)) {
        if (c == '\n') {
            escaped += "&#10;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The trimmed text cut at its line feeds; the empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::string trimmed = common::orEmpty(common::chop(text));
    if (trimmed.empty()) return {};
    return common::split(trimmed, '\n');
}

// A list line cut at its first space; a line without one is both parts.
std::pair<std::string, std::string> firstSpaceSplit(const std::string& line) {
    long space = common::instr(line, " ");
    return {common::orEmpty(common::left(line, space - 1)), common::mid(line, space + 1)};
}

// An open descriptor, closed once unless its stream has taken it over.
struct HeldDescriptor {
    int fd;
    explicit HeldDescriptor(int d) : fd(d) {}
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;
    ~HeldDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

struct CloseStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using HeldStream = std::unique_ptr<std::FILE, CloseStream>;

// getline's buffer, which it grows in place: freed once, whatever it became.
struct LineBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(data); }
};

// Nothing for a file that cannot be opened: it costs its own entry and a line
// on standard error, not the menu. A read failure ends the file like its end does.
std::optional<DesktopEntry> readDesktopFile(const std::string& path, const std::vector<CategoryLine>& categoryList,
                                            const std::string& terminalPrefix) {
    // Without blocking: a FIFO would wait for a writer for ever. Only a regular
    // file is read; a FIFO, a device or a folder gives an empty reading.
    HeldDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (descriptor.fd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", programName, path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    DesktopScan scan;
    scan.file = path;
    struct stat info;
    if (::fstat(descriptor.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return menuweave::finishScan(std::move(scan), terminalPrefix);
    HeldStream file(::fdopen(descriptor.fd, "r"));
    if (!file) {
        std::fprintf(stderr, "%s: %s: %s\n", programName, path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    descriptor.fd = -1;  // closed with the stream now
    LineBuffer buffer;
    for (ssize_t got; (got = getline(&buffer.data, &buffer.capacity, file.get())) >= 0;) {
        std::string line(buffer.data, static_cast<std::size_t>(got));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        menuweave::scanLine(scan, line, categoryList);
    }
    return menuweave::finishScan(std::move(scan), terminalPrefix);
}

// The folders and extensions an entry icon is looked for with, and the icon
// tree's paths, walked once on the first search that needs them.
struct IconSearch {
    const std::string& icoA;
    const std::string& hi;
    const std::string& usp;
    const std::string& usi;
    const std::vector<std::string>& Ext;
    std::optional<common::TreeIndex> tree;
};

// The value as it stands when it exists as given, in the user's icon folder or
// in the pixmap folder; with an extension when it exists there with one; else
// the first path of the icon tree whose name starts with it, case ignored.
std::string resolveIcon(IconSearch& search, const std::string& v) {
    if (v.empty()) return search.icoA;
    if (common::exists(v) || common::exists(search.hi + v) || common::exists(search.usp + v)) return v;
    for (const std::string& e : search.Ext)
        if (common::exists(search.hi + v + e) || common::exists(search.usp + v + e)) return v + e;
    if (!search.tree) search.tree = common::indexTree(search.usi);
    return common::orEmpty(common::chop(common::orEmpty(common::firstNameMatch(*search.tree, v + "*"))));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string ARGUMENT = common::argumentLine(argc, argv);  // nothing reads it: no list of words
    (void)ARGUMENT;
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        printUsage();
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("%s %.*s\n", programName, static_cast<int>(common::version.size()), common::version.data());
        return 0;
    }
    // Any other arguments are ignored.

    const int aH = 16;
    std::string icoR = "module24.xpm";
    const std::string icoA = "home24.png";
    const std::string HOME = common::getenv("HOME", 511);
    const std::string hi = HOME + "/.icons/";
    const std::string usp = std::string("/usr/share/") + "pixmaps/";
    const std::string usi = std::string("/usr/share/") + "icons/";
    const std::vector<std::string> Ext = common::split(".png .xpm .jpg .jpeg", ' ');
    // Folders are named with the whole of HOME, as the shell's "$HOME" named
    // them; only the icon folder above takes the cut value.
    const std::string wholeHome = common::getenv("HOME");
    const std::string configHome = common::configHome();
    const std::vector<std::string> listFolders = {"./", configHome + "/menuweave/", DEFAULT_LIST_FOLDER};
    const std::string userApplications = wholeHome + "/.local/share/applications";
    const std::vector<std::string> applicationFolders =
        LIST_SYSTEM_FIRST ? std::vector<std::string>{"/usr/share/applications", userApplications}
                          : std::vector<std::string>{userApplications, "/usr/share/applications"};
    const std::string terminalPrefix = common::terminalPrefix();

    const std::optional<std::string> listFolder = firstFolderHolding(listFolders, "menu-root.lst");
    if (!listFolder) {
        std::fprintf(stderr, "%s: no menu-root.lst in %s, %s or %s\n", programName, listFolders[0].c_str(),
                     listFolders[1].c_str(), listFolders[2].c_str());
        return 1;
    }
    const std::string categoriesFile = *listFolder + "categories.lst";
    const std::string rootFile = *listFolder + "menu-root.lst";
    for (const std::string& path : {categoriesFile, rootFile}) {
        if (isMissingOrRegular(path)) continue;
        std::fprintf(stderr, "%s: %s: not a regular file\n", programName, path.c_str());
        return 1;
    }

    std::vector<CategoryLine> CAT;
    for (const std::string& line : lines(common::exec(listCommand(categoriesFile)))) {
        auto [category, label] = firstSpaceSplit(line);
        CAT.push_back({category, label});
    }
    std::vector<std::string> DT;
    for (const std::string& folder : applicationFolders)
        for (std::string& path : desktopFiles(folder)) DT.push_back(std::move(path));

    IconSearch search{icoA, hi, usp, usi, Ext, std::nullopt};
    std::vector<std::string> Menu;
    for (const std::string& path : DT) {
        const std::optional<DesktopEntry> e = readDesktopFile(path, CAT, terminalPrefix);
        if (e) Menu.push_back(menuweave::menuRecord(*e, resolveIcon(search, e->ico)));
    }
    trimOuterBlanks(Menu);
    std::vector<std::vector<std::string>> records;
    for (const std::string& record : Menu) {
        records.push_back(common::split(record, '^'));
        records.back().resize(std::max<std::size_t>(records.back().size(), 5));  // a missing field is empty
    }

    const std::vector<std::string> Rt = lines(common::exec(listCommand(rootFile)));
    std::string JWM;
    std::string ICE;
    for (const std::string& line : Rt) {
        auto [L, I] = firstSpaceSplit(line);
        if (!I.empty()) icoR = I;
        JWM += "<Menu label=\"" + jwmValue(L) + "\" icon=\"" + jwmValue(icoR) + "\" height=\"" +
               common::str(aH) + "\">\n";
        ICE += "menu \"" + common::escapeIceLabel(L) + "\" " + common::iceBareIcon(icoR) + " {\n";
        for (const std::vector<std::string>& f : records) {
            if (f[0] != L) continue;
            JWM += "  <Program label=\"" + jwmValue(f[1]) + "\" icon=\"" + jwmValue(f[4]) + "\">" + jwmValue(f[3]) +
                   "</Program>\n";
            if (f[3].find('\n') != std::string::npos) {
                std::fprintf(stderr, "%s: %s: a line feed in the command, which an IceWM line cannot hold: left out of "
                             "the IceWM menu\n", programName, common::oneLine(f[1]).c_str());
                continue;
            }
            ICE += "  prog    \"" + common::escapeIceLabel(f[1]) + "\" \"" + common::escapeIceQuoted(f[4]) +
                   "\" /bin/sh -c \"" + common::escapeIceQuoted(f[3]) + "\"\n";
        }
        JWM += "</Menu>\n\n";
        ICE += "}\n\n";
    }

    const std::string out = JWM + "\n\n" + ICE + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return 0;
}
