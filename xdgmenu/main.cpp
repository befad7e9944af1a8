// wm-xdgmenu-full: writes the desktop's XDG application menu as a menu for the
// window manager named on the command line, and keeps it in the cache with what
// it read (wm-xdgmenu, the program users run, gives it again from there or
// hands the run to this one).
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store.hpp"
#include "common.hpp"
#include "datafolders.hpp"
#include "exclude.hpp"
#include "formats/formats.hpp"
#include "icons.hpp"
#include "inputs.hpp"
#include "menutree.hpp"
#include "menufile.hpp"
#include "messages.hpp"
#include "options.hpp"
#include "output.hpp"
#include "userfiles.hpp"
#include "watch.hpp"
#include "why.hpp"
#include "xdgmenu.hpp"

namespace {

void writeError(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// False, with the reason told, when standard output does not take the whole
// text (a full disk, a closed pipe): a caller must not take a cut menu for good.
bool write(const std::string& text) {
    const bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && whole && !std::ferror(stdout)) return true;
    writeError("wm-xdgmenu: cannot write to standard output: " + std::string(std::strerror(errno)) + "\n");
    return false;
}

// The files' items one after the other, each as the format puts the user's
// items among its own; false, with a message written, when one cannot be read.
// The message when a file cannot be read; empty when all were.
std::string readUserItems(const std::vector<std::string>& paths, const xdgmenu::Format& format, std::string& items,
                          inputs::Inputs& read) {
    for (const std::string& path : paths) {
        inputs::add(read, path);
        xdgmenu::FileText file = xdgmenu::readItemsFile(path);
        if (!file.failure.empty()) return "wm-xdgmenu: " + file.failure + "\n";
        items += format.userItems(std::move(file.text));
    }
    return {};
}

const std::string usageLine = "Usage: wm-xdgmenu [OPTION]... WINDOW-MANAGER [no-svg]\n";

std::string usage() {
    std::string text = usageLine +
        "Writes the desktop's XDG application menu (applications.menu) as a menu for\n"
        "WINDOW-MANAGER on standard output. Any one word after the name keeps SVG files\n"
        "out of icon lookups. Options may stand before or after the name; -- ends them.\n"
        "\n" +
        xdgmenu::optionsHelp() +
        "\n"
        "Window managers:\n";
    for (const xdgmenu::WindowManager& w : xdgmenu::windowManagers()) {
        std::string line = std::string(w.format->pipeMenu ? "* " : "  ") + std::string(w.name);
        line += common::spaces(20 - static_cast<long>(line.size()));
        line += w.description.empty() ? "same as " + std::string(w.format->name) : std::string(w.description);
        text += line + "\n";
    }
    return text;
}

// The run's options, and what they and the environment settle before the menu
// is built; nothing changes it afterwards. The exclude file and the
// --prepend and --append files are read with each build.
struct Settled {
    const xdgmenu::Options& options;
    std::string configHome;
    std::vector<inputs::Input> exportFolders;  // looked at to settle XDG_DATA_DIRS, with their states then
    const xdgmenu::Format* format = nullptr;
    std::size_t maxItems = 0;  // the rows of a menu before "More..."; 0: any number
};

// What one build of the menu gave.
struct Built {
    std::optional<std::string> text;  // the whole output; none when the build failed
    std::string failureLine;          // the line scripts look for, on standard output without -o
    std::string failureDocument;      // with --pipe: what the window manager reads in its place
    std::string message;              // for standard error
    std::string libraryMessages;      // what the menu library wrote, for standard error first
    std::string notice;               // for standard error beside a menu built (entries left out, the theme)
    int status = 1;                   // without -o, when there is no text
};

Built failure(std::string failureLine, std::string message, int status = 1) {
    Built built;
    built.failureLine = std::move(failureLine);
    built.message = std::move(message);
    built.status = status;
    return built;
}

// A pipe menu the window manager reads whole, when there is no desktop menu:
// its one item says what to install, beside the user's own items. Empty for
// a run that writes no pipe menu, or a format that has no such item.
std::string noMenuDocument(const Settled& settled, const std::string& prepended, const std::string& appended) {
    if (!settled.options.pipe || !settled.format->noticeItem) return {};
    xdgmenu::Run run;
    run.format = settled.format;
    run.baseDepth = settled.format->baseDepth;
    run.pipe = true;
    run.prepended = prepended;
    run.appended = appended;
    return xdgmenu::noticeMenuText(run, "Install lxmenu-data");
}

// The --exclude globs, then the exclude file's, read now; none, with the
// message in failure, when the file cannot be read.
std::vector<xdgmenu::Exclusion> readExclusions(const Settled& settled, inputs::Inputs& read, std::string& failure) {
    std::vector<xdgmenu::Exclusion> exclusions;
    for (const std::string& glob : settled.options.excludes) exclusions.push_back({glob, "--exclude"});
    const std::string excludePath = xdgmenu::excludeFilePath(settled.configHome);
    inputs::add(read, excludePath);
    const xdgmenu::FileText excludeFile = xdgmenu::readExcludeFile(excludePath);
    if (!excludeFile.failure.empty()) {
        failure = "wm-xdgmenu: " + excludeFile.failure + "\n";
        return {};
    }
    for (xdgmenu::ExcludeGlob& glob : xdgmenu::excludeGlobs(excludeFile.text))
        exclusions.push_back({std::move(glob.glob), excludePath + ":" + std::to_string(glob.line) + ":"});
    return exclusions;
}

// The menu file found now and the menu library's tree of it, or the failure
// that ends the run.
struct MenuLoad {
    std::optional<Built> failed;
    bool noMenu = false;  // no desktop menu is installed
    std::string menuPath;
    menutree::Loaded loaded;
};

MenuLoad loadMenu(const Settled& settled, inputs::Inputs& read, const std::function<void()>& meanwhile = {},
                  const menutree::IconsNamed& iconsNamed = {}) {
    MenuLoad load;
    std::optional<std::string> found = xdgmenu::findMenuFile(settled.configHome, read);
    if (!found) {
        load.failed =
            failure(std::string(xdgmenu::systemMenu) + " not found\n", xdgmenu::noMenuAdvice(settled.configHome));
        load.noMenu = true;
        return load;
    }
    load.menuPath = *found;
    if (!inputs::exists(read, load.menuPath)) {  // gone since found
        load.failed = failure("File not found : " + load.menuPath + "\n\n", "", 0);
        return load;
    }
    // Only the watcher loads more than once.
    load.loaded = menutree::load(load.menuPath,
                                 settled.options.watch ? menutree::ChildExit::awaited
                                                       : menutree::ChildExit::leftToSystem,
                                 meanwhile, iconsNamed);
    menutree::Loaded& loaded = load.loaded;
    if (!loaded.read.empty()) read.handedOver.push_back(std::move(loaded.read));
    if (loaded.readChanged) read.unsteady = true;
    if (!loaded.messagesTaken) read.messages = true;  // they went past: a cached run would lack them
    if (!loaded.failure.empty()) {
        load.failed = failure("", "wm-xdgmenu: " + loaded.failure + "\n");
        load.failed->libraryMessages = std::move(loaded.messages);
    }
    return load;
}

// The menu file found now, the menu library's tree of it, and the text of the tree.
// Each file and folder it reads is recorded in `read`.
Built buildMenu(const Settled& settled, inputs::Inputs& read) {
    const xdgmenu::Format* format = settled.format;
    for (const inputs::Input& input : settled.exportFolders) inputs::add(read, input.path, input.state);
    std::string unreadable;
    std::vector<std::string> excludes;
    for (xdgmenu::Exclusion& exclusion : readExclusions(settled, read, unreadable))
        excludes.push_back(std::move(exclusion.glob));
    if (!unreadable.empty()) return failure("", unreadable);
    std::string prepended, appended;
    for (auto [paths, items] :
         {std::pair{&settled.options.prepend, &prepended}, std::pair{&settled.options.append, &appended}})
        if (std::string message = readUserItems(*paths, *format, *items, read); !message.empty())
            return failure("", message);

    const int iconLookupFlags = settled.options.noSvg ? 1 : 0;  // 1: GTK_ICON_LOOKUP_NO_SVG
    xdgmenu::IconTheme iconTheme(iconLookupFlags, settled.options.iconTheme, &read);
    Built built;
    std::unordered_map<std::string, std::string> writtenIcons;
    xdgmenu::Run run;
    run.format = format;
    run.baseDepth = format->baseDepth;
    run.iconSize = settled.options.iconSize;
    run.maxItems = settled.maxItems;
    run.resolveIcon = [&](const std::string& icon) {
        return xdgmenu::resolveFluxboxIcon(iconTheme, icon, xdgmenu::askedIconSize(run, xdgmenu::fluxboxIconSize));
    };
    run.iconFile = [&](const std::string& icon, int size, xdgmenu::IconKinds kinds) {
        return xdgmenu::iconFile(iconTheme, icon, size, kinds);
    };
    run.reading = [&](const std::string& path, int descriptor) { inputs::addOpened(read, path, descriptor); };
    run.terminalPrefix = common::terminalPrefix([&](const std::string& path) { inputs::add(read, path); });
    run.pipe = settled.options.pipe;
    run.actions = settled.options.actions;
    run.prepended = std::move(prepended);
    run.appended = std::move(appended);
    run.note = [&](const std::string& line) { built.notice += line; };
    run.writtenIcons = &writtenIcons;

    // The toolkit loads while the menu does, for a format that will ask it,
    // and the icons the tree names are looked up as they come in, where every
    // entry of the tree is written (none is left out).
    const auto prepare = [&] {
        if (format->icon) xdgmenu::prepareIconTheme(iconTheme);
    };
    const auto lookUp = [&](const std::vector<std::string>& icons) {
        for (const std::string& icon : icons) xdgmenu::writtenIcon(run, icon);
    };
    const bool allWritten = excludes.empty() && !settled.options.once;
    MenuLoad load =
        loadMenu(settled, read, prepare, format->icon && allWritten ? menutree::IconsNamed(lookUp) : nullptr);
    if (load.noMenu) load.failed->failureDocument = noMenuDocument(settled, run.prepended, run.appended);
    if (load.failed) return std::move(*load.failed);
    const std::string& menuPath = load.menuPath;
    menutree::Loaded& loaded = load.loaded;
    built.libraryMessages = std::move(loaded.messages);
    if (loaded.root) xdgmenu::leaveOut(*loaded.root, excludes);
    if (loaded.root && settled.options.once) xdgmenu::leaveOutRepeats(*loaded.root);
    if (loaded.root &&
        xdgmenu::submenuDepth(*loaded.root, run.actions, settled.maxItems, format->separatorRows) > format->maxDepth) {
        const bool continued = xdgmenu::submenuDepth(*loaded.root, run.actions) <= format->maxDepth;
        built.message = "wm-xdgmenu: " + menuPath + ": menus nested deeper than " +
                        std::to_string(format->maxDepth) + " levels" +
                        (continued ? " with the \"More...\" submenus of --max-items " + std::to_string(settled.maxItems)
                                   : std::string()) +
                        "\n";
        return built;
    }
    built.text = loaded.root ? xdgmenu::menuText(run, *loaded.root) : xdgmenu::emptyMenuText(run);
    if (!iconTheme.notice.empty()) built.notice += "wm-xdgmenu: " + iconTheme.notice + "\n";
    return built;
}

// Without -o: the menu, or the failure line, on standard output.
int writeOut(const Built& built) {
    writeError(built.libraryMessages);
    if (built.text) {
        writeError(built.notice);
        return write(*built.text) ? 0 : 1;
    }
    const bool written = write(built.failureDocument.empty() ? built.failureLine : built.failureDocument);
    writeError(built.message);
    return written ? built.status : 1;
}

// -o FILE: the file gets the menu; a failure of the build or of the write
// leaves it as it was and is told on standard error.
xdgmenu::Rewrite writeToFile(const std::string& file, const Built& built) {
    xdgmenu::Rewrite rewrite;
    writeError(built.libraryMessages);
    if (!built.text) {
        writeError(built.failureLine + built.message);
        return rewrite;
    }
    writeError(built.notice);
    const xdgmenu::FileWrite written = xdgmenu::writeFile(file, *built.text);
    if (!written.failure.empty()) {
        writeError("wm-xdgmenu: cannot write the menu: " + written.failure + "\n");
        return rewrite;
    }
    rewrite.ok = true;
    rewrite.changed = written.changed;
    return rewrite;
}

// --why: the lines for the desktop files of the data folders, judged against
// the menu as a run would build it now; a menu that cannot be loaded fails as
// a run does.
int explain(const Settled& settled, const std::vector<std::string>& ids) {
    inputs::Inputs unused;  // --why is not kept in the cache
    std::string unreadable;
    const std::vector<xdgmenu::Exclusion> exclusions = readExclusions(settled, unused, unreadable);
    if (!unreadable.empty()) return writeOut(failure("", unreadable));
    MenuLoad load = loadMenu(settled, unused);
    if (load.failed) return writeOut(*load.failed);
    writeError(load.loaded.messages);
    std::string unknown;
    const menutree::Directory* root = load.loaded.root ? &*load.loaded.root : nullptr;
    write(xdgmenu::whyLines(xdgmenu::dataFolders(), root, exclusions, ids, unknown));
    writeError(unknown);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int loaderStatus = menutree::runLoader(argc, argv); loaderStatus >= 0) return loaderStatus;
    // Before anything is read: a file changed after this moment may not show in the state read.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    const std::string cacheKey = cache::key(argc, argv);
    // GLib sets up its type system by itself; no toolkit initialisation or display is needed.
    xdgmenu::silenceLibraryMessages();
    const xdgmenu::Options options = xdgmenu::parseOptions(argc, argv);
    if (!options.error.empty()) {
        writeError("wm-xdgmenu: " + options.error + "\nTry 'wm-xdgmenu --help' for the options it takes.\n");
        return 1;
    }
    if (options.help) {
        return write(usage()) ? 0 : 1;
    }
    if (options.version) {
        return write("wm-xdgmenu " + std::string(common::version) + "\n") ? 0 : 1;
    }
    // GLib takes the desktops OnlyShowIn and NotShowIn are judged for from
    // the environment, once per process and in the child that loads the menu:
    // --desktop stands in for it for the whole run, before anything reads it.
    // The cache key above holds the run's own environment and arguments.
    if (options.desktop) ::setenv("XDG_CURRENT_DESKTOP", options.desktop->c_str(), 1);

    // Before the libraries read the data folders: GLib reads XDG_DATA_DIRS once.
    std::vector<inputs::Input> exportFolders;
    if (!options.onlyXdgDataDirs) {
        xdgmenu::ExportFolders exports =
            xdgmenu::withExportFolders(common::getenv("XDG_DATA_DIRS"), common::dataHome(), options.watch);
        if (exports.dataDirs) ::setenv("XDG_DATA_DIRS", exports.dataDirs->c_str(), 1);
        exportFolders = std::move(exports.checked);
    }

    Settled settled{.options = options, .configHome = common::configHome(), .exportFolders = std::move(exportFolders)};
    if (options.why) return explain(settled, options.whyIds);

    const xdgmenu::Format* format = xdgmenu::formatNamed(options.windowManager);
    if (!format) {
        const std::string unsupported = "Unsupported window manager -- " + options.windowManager + "\n";
        if (options.output.empty() && !write(unsupported)) return 1;
        writeError((options.output.empty() ? "" : unsupported) + (options.windowManager.empty() ? usageLine : "") +
                   "Try 'wm-xdgmenu --help' for the window managers it knows.\n");
        return 1;
    }
    // Any one word keeps SVG files out; a window manager's name there is more
    // likely a second menu asked for than that.
    const std::string warning =
        options.noSvg && xdgmenu::formatNamed(options.noSvgWord)
            ? "wm-xdgmenu: '" + options.noSvgWord + "' after the window manager's name only keeps SVG icons out; " +
                  "one run writes one window manager's menu\n"
            : "";
    writeError(warning);

    settled.format = format;
    settled.maxItems = options.maxItems >= 0 ? static_cast<std::size_t>(options.maxItems) : format->maxItems;

    if (options.output.empty()) {
        // Every file and folder the output depends on, for the cache: recorded
        // where the run reads them, and by the libraries' own reads.
        inputs::Inputs read;
        if (!options.noCache) inputs::recordLibraryReads(&read);
        const Built built = buildMenu(settled, read);
        inputs::recordLibraryReads(nullptr);
        const int status = writeOut(built);
        if (built.text && !options.noCache) {
            inputs::complete(read);
            inputs::addLoadedObjects(read);
            cache::store(cacheKey, read, start.tv_sec, start.tv_nsec,
                         {*built.text, warning + built.libraryMessages + built.notice});
        }
        return status;
    }
    inputs::Inputs unused;  // a file written by -o is not kept in the cache
    if (!options.watch) return writeToFile(options.output, buildMenu(settled, unused)).ok ? 0 : 1;
    xdgmenu::Watch watch;
    watch.output = options.output;
    watch.onChange = options.onChange;
    // Each rewrite records what it reads, as a cached run does: the watcher
    // watches exactly that.
    return xdgmenu::watch(watch, [&] {
        inputs::Inputs read;
        inputs::recordLibraryReads(&read);
        const Built built = buildMenu(settled, read);
        inputs::recordLibraryReads(nullptr);
        xdgmenu::Rewrite rewrite = writeToFile(options.output, built);
        inputs::complete(read);
        rewrite.read = std::move(read.list);
        return rewrite;
    });
}
