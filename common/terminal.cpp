#include <unistd.h>

#include "common.hpp"

namespace common {

namespace {

// Bytes one shell word (a terminal's name) may hold unquoted without any of
// them meaning something: no blank, quote, expansion, glob, redirection, "~"
// or "=" (a leading NAME=VALUE would be taken as an assignment, not as the
// program).
bool isUnquotedShellWordByte(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-_./+,:@%").find(c) != std::string_view::npos;
}

bool isUnquotedShellWord(std::string_view word) {
    for (const char c : word)
        if (!isUnquotedShellWordByte(c)) return false;
    return true;
}

// An executable regular file of that name in a folder of the search path;
// empty entries (the working folder) are not looked in, since the menu may be
// used from anywhere.
bool foundOnPath(std::string_view program, std::string_view searchPath,
                 const std::function<void(const std::string&)>& looked) {
    for (const std::string& folder : split(searchPath, ':')) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + std::string(program);
        if (looked) looked(candidate);
        if (isRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

std::string terminalPrefixFor(std::string_view terminal, std::string_view searchPath,
                              const std::function<void(const std::string&)>& looked) {
    if (!terminal.empty()) return (isUnquotedShellWord(terminal) ? std::string(terminal) : shellQuote(terminal)) + " -e ";
    if (foundOnPath("x-terminal-emulator", searchPath, looked)) return "x-terminal-emulator -e ";
    return "xterm -e ";
}

std::string terminalPrefix(const std::function<void(const std::string&)>& looked) {
    return terminalPrefixFor(getenv("TERMINAL"), getenv("PATH"), looked);
}

}  // namespace common
