#include "common.hpp"

namespace common {

// A field code goes with one space after it, so "app %f --x" keeps a single
// blank; any other byte after it stays, so a closing quote survives.
std::string removeFieldCodes(std::string_view command) {
    static constexpr std::string_view codeLetters = "fFuUdDnNiIcCkKvVmM";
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
            if (p + 1 < command.size() && command[p + 1] == ' ') ++p;
        }
        // any other "%" goes alone; the byte after it is read next
    }
    return cleaned;
}

}  // namespace common
