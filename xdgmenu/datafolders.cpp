/*
 * Works out which folders desktop files are read from. withExportFolders builds a longer
 * XDG_DATA_DIRS value and returns it without setting it anywhere. dataFolders asks common for the
 * folders at each call, so the two share no state here.
 */
#include "datafolders.hpp"

#include "common.hpp"

namespace xdgmenu {

namespace {

std::string withoutFinalSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// folder must come without a final slash, since only the listed items are trimmed here.
bool listed(const std::vector<std::string>& folders, const std::string& folder) {
    for (const std::string& item : folders)
        if (withoutFinalSlashes(item) == folder) return true;
    return false;
}

}  // namespace

ExportFolders withExportFolders(const std::string& dataDirs, const std::string& home, bool evenAbsent) {
    ExportFolders result;
    // An empty value stands for the default list, written out so that an added folder does not
    // replace it.
    const std::string current = dataDirs.empty() ? common::defaultDataDirs : dataDirs;
    const std::vector<std::string> folders = common::split(current, ':');
    const auto wanted = [&](const std::string& folder) {
        // Recorded before the test, so checked also holds folders that are absent or already
        // listed.
        const inputs::State state = inputs::stateOf(folder);
        result.checked.push_back({folder, state});
        return (evenAbsent || state.kind == inputs::State::folder) && !listed(folders, folder);
    };
    std::string before;
    for (const std::string& folder : {withoutFinalSlashes(home) + "/flatpak/exports/share",
                                      std::string("/var/lib/flatpak/exports/share")})
        if (wanted(folder)) before += folder + ":";
    std::string after;
    if (const std::string snap = "/var/lib/snapd/desktop"; wanted(snap)) after = ":" + snap;
    if (!before.empty() || !after.empty()) result.dataDirs = before + current + after;
    return result;
}

std::vector<std::string> dataFolders() {
    std::vector<std::string> folders{common::dataHome()};
    for (std::string& dir : common::dataDirs()) folders.push_back(std::move(dir));
    return folders;
}

}  // namespace xdgmenu
