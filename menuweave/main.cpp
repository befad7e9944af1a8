// menuweave: a JWM and an IceWM menu fragment from the desktop files of the
// user's and the system's application folders, steered by categories.lst and
// menu-root.lst in the working directory. Built twice: menuweave lists the
// user's folder first, menuweave-sys the system's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common.hpp"
#include "desktop.hpp"

#ifndef LIST_SYSTEM_FIRST
#define LIST_SYSTEM_FIRST 0
#endif
#ifndef OPEN_FAILURE_LINE
#define OPEN_FAILURE_LINE 41
#endif

namespace {

using menuweave::CategoryLine;
using menuweave::DesktopEntry;
using menuweave::DesktopScan;

// "$HOME" is quoted so that a home folder with blanks is listed like any other;
// -d lists a folder named *.desktop as itself rather than its contents, whose
// bare names and "folder:" heading would pass for desktop files.
const std::string listingCommand =
    LIST_SYSTEM_FIRST
        ? "ls -1d /usr/share/applications/*.desktop; ls -1d \"$HOME\"/.local/share/applications/*.desktop"
        : "ls -1d \"$HOME\"/.local/share/applications/*.desktop; ls -1d /usr/share/applications/*.desktop";

// A list file's lines without those holding "#" and the empty ones. printf and
// cat rather than echo and $(<file): dash, Debian's sh, knows neither the bare
// redirection nor an echo that leaves backslashes alone.
std::string listCommand(const std::string& file) {
    return "printf '%s\\n' \"$(cat ./" + file + ")\" |sed '/#/d;/./!d'";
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

// A read failure ends the file like its end does.
DesktopEntry readDesktopFile(const std::string& path, const std::vector<CategoryLine>& categoryList) {
    // Without blocking: a FIFO would wait for a writer for ever. Only a regular
    // file is read; a FIFO, a device or a folder gives an empty reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) common::statementError("OPEN FOR READING", OPEN_FAILURE_LINE, "menuweave.main", common::openForReading, errno);
    DesktopScan scan;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return menuweave::finishScan(std::move(scan));
    }
    std::FILE* file = ::fdopen(fd, "r");
    if (!file) common::statementError("OPEN FOR READING", OPEN_FAILURE_LINE, "menuweave.main", common::openForReading, errno);
    char* buffer = nullptr;
    std::size_t capacity = 0;
    for (ssize_t got; (got = getline(&buffer, &capacity, file)) >= 0;) {
        std::string line(buffer, static_cast<std::size_t>(got));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        menuweave::scanLine(scan, line, categoryList);
    }
    std::free(buffer);
    std::fclose(file);
    return menuweave::finishScan(std::move(scan));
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
    const std::string ARGUMENT = common::argumentLine(argc, argv);  // nothing reads it: no arguments
    (void)ARGUMENT;

    const int aH = 16;
    std::string icoR = "module24.xpm";
    const std::string icoA = "home24.png";
    const std::string HOME = common::getenv("HOME", 511);
    const std::string hi = HOME + "/.icons/";
    const std::string usp = std::string("/usr/share/") + "pixmaps/";
    const std::string usi = std::string("/usr/share/") + "icons/";
    const std::vector<std::string> Ext = common::split(".png .xpm .jpg .jpeg", ' ');

    std::vector<CategoryLine> CAT;
    for (const std::string& line : lines(common::exec(listCommand("categories.lst")))) {
        auto [category, label] = firstSpaceSplit(line);
        CAT.push_back({category, label});
    }
    const std::vector<std::string> DT = lines(common::exec(listingCommand));

    IconSearch search{icoA, hi, usp, usi, Ext, std::nullopt};
    std::string Menu;
    for (const std::string& path : DT) {
        DesktopEntry e = readDesktopFile(path, CAT);
        Menu += menuweave::menuRecord(e, resolveIcon(search, e.ico));
    }
    std::vector<std::vector<std::string>> records;
    for (const std::string& record : lines(Menu)) {
        records.push_back(common::split(record, '^'));
        records.back().resize(std::max<std::size_t>(records.back().size(), 5));  // a missing field is empty
    }

    const std::vector<std::string> Rt = lines(common::exec(listCommand("menu-root.lst")));
    std::string JWM;
    std::string ICE;
    for (const std::string& line : Rt) {
        auto [L, I] = firstSpaceSplit(line);
        if (!I.empty()) icoR = I;
        JWM += "<Menu label=\"" + common::escapeXml(L) + "\" icon=\"" + common::escapeXml(icoR) + "\" height=\"" +
               common::str(aH) + "\">\n";
        ICE += "menu \"" + common::escapeIceQuoted(L) + "\" " + common::iceBareIcon(icoR) + " {\n";
        for (const std::vector<std::string>& f : records) {
            if (f[0] != L) continue;
            JWM += "  <Program label=\"" + common::escapeXml(f[1]) + "\" icon=\"" + common::escapeXml(f[4]) + "\">" +
                   common::escapeXml(f[3]) + "</Program>\n";
            ICE += "  prog    \"" + common::escapeIceQuoted(f[1]) + "\" \"" + common::escapeIceQuoted(f[4]) +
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
