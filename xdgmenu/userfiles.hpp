// The user's own files that a run reads beside the menu: the exclude file and
// the files of --prepend and --append. Every read of them goes through here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xdgmenu {

// A file's whole text, or why it could not be had ("FILE: No such file or directory").
struct FileText {
    std::string text;
    std::string failure;  // empty when the file was read
};

// ${XDG_CONFIG_HOME:-~/.config}/wm-xdgmenu/exclude, given the configuration home.
std::string excludeFilePath(const std::string& configHome);
// The exclude file's text; a file that is not there is the empty text.
FileText readExcludeFile(const std::string& path);
// The globs of an exclude file's text: one a line, blanks around it left out,
// blank lines and lines starting with "#" skipped; each with its line number
// (from 1), for --why to name.
struct ExcludeGlob {
    std::string glob;
    int line = 0;
    bool operator==(const ExcludeGlob&) const = default;
};
std::vector<ExcludeGlob> excludeGlobs(std::string_view text);

// The text of a --prepend or --append file, which must be there.
FileText readItemsFile(const std::string& path);

}  // namespace xdgmenu
