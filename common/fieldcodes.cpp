#include <optional>
#include <string>
#include <string_view>

#include "common.hpp"

namespace common {

namespace {

constexpr std::string_view codeLetters = "fFuUdDnNiIcCkKvVmM";

// What a code the entry itself fills gives, each value one shell word; nothing
// for the other codes, nor for one whose value the entry does not have.
std::optional<std::string> ownValue(char letter, const FieldValues& values) {
    if (letter == 'i' && !values.icon.empty()) return "--icon " + shellQuote(values.icon);
    if (letter == 'c' && !values.name.empty()) return shellQuote(values.name);
    if (letter == 'k' && !values.desktopFile.empty()) return shellQuote(values.desktopFile);
    return std::nullopt;
}

}  // namespace

// A field code goes with one space after it, so "app %f --x" keeps a single
// blank; any other byte after it stays, so a closing quote survives. A code
// that gives a value keeps the space after it.
std::string expandFieldCodes(std::string_view command, const FieldValues& values) {
    std::string cleaned;
    cleaned.reserve(command.size());
    for (std::size_t p = 0; p < command.size(); ++p) {
        if (command[p] != '%') {
            cleaned += command[p];
            continue;
        }
        if (p + 1 >= command.size()) break;  // a "%" at the end goes alone
        const char next = command[p + 1];
        if (next == '%') {
            cleaned += '%';
            ++p;
        } else if (codeLetters.find(next) != std::string_view::npos) {
            ++p;
            if (std::optional<std::string> value = ownValue(next, values)) {
                cleaned += *value;
            } else if (p + 1 < command.size() && command[p + 1] == ' ') {
                ++p;
            }
        }
        // any other "%" goes alone; the byte after it is read next
    }
    return cleaned;
}

std::string removeFieldCodes(std::string_view command) { return expandFieldCodes(command, FieldValues{}); }

// The folder goes to the shell as its $0 and the command's words as the
// arguments it runs, so that the command keeps its own quoting, one level deep.
// A relative folder is written "./DIR": cd would look a bare one up in CDPATH,
// and take "-" for the folder it was in before.
std::string startIn(std::string_view folder, std::string_view command) {
    if (folder.empty()) return std::string(command);
    const std::string path = folder.front() == '/' ? std::string(folder) : "./" + std::string(folder);
    return "sh -c 'cd \"$0\" && exec \"$@\"' " + shellQuote(path) + " " + std::string(command);
}

}  // namespace common
