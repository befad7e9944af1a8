// The menu written to a file for -o: whole or not at all, and not at all when
// the file already holds it.
#pragma once

#include <string>
#include <vector>

namespace xdgmenu {

struct FileWrite {
    bool changed = false;  // the file now holds the text and did not before
    std::string failure;   // why the file could not be written; empty when it was
};

// Puts text into path through a temporary file in its folder and a rename,
// making missing parent folders. A file that already holds exactly text is not
// touched (a window manager that rereads a changed file is not woken). On
// failure the file is as it was and no temporary file is left.
FileWrite writeFile(const std::string& path, const std::string& text);

// The path, then each path its links lead to, hop by hop, as the kernel
// follows them: the last is no link (or is not there). Empty for a loop.
std::vector<std::string> linkChain(const std::string& path);

// The start of the temporary files' names that writeFile makes beside path.
std::string temporaryPrefix(const std::string& path);

}  // namespace xdgmenu
