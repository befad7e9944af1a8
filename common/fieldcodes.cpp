#include <optional>
#include <string>
#include <string_view>

#include "common.hpp"

namespace common {

namespace {

constexpr std::string_view codeLetters = "fFuUdDnNiIcCkKvVmM";

// Where a byte of the command stands for the shell that reads it.
enum class Quoting { none, doubleQuotes, singleQuotes };

// The value as the shell takes it literally where it is put, so that a value
// put into a quoted argument (kmix -qwindowtitle "%c") stays part of it: one
// word in single quotes outside any quotes; inside "..." the same word between
// a closing and an opening double quote; inside '...' with each ' as '\''.
// Backslashes inside double quotes are left out on purpose: IceWM, which
// splits commands itself, takes only \" there.
std::string quotedFor(Quoting quoting, std::string_view value) {
    if (quoting == Quoting::none) return shellQuote(value);
    if (quoting == Quoting::doubleQuotes) return "\"" + shellQuote(value) + "\"";
    const std::string word = shellQuote(value);
    return word.substr(1, word.size() - 2);
}

// What a code the entry itself fills gives; nothing for the other codes, nor
// for one whose value the entry does not have.
std::optional<std::string> ownValue(char letter, const FieldValues& values, Quoting quoting) {
    if (letter == 'i' && !values.icon.empty()) return "--icon " + quotedFor(quoting, values.icon);
    if (letter == 'c' && !values.name.empty()) return quotedFor(quoting, values.name);
    if (letter == 'k' && !values.desktopFile.empty()) return quotedFor(quoting, values.desktopFile);
    return std::nullopt;
}

// The quoting after the byte at p; a backslash outside single quotes takes a
// quote or backslash after it along (copied, p moved on), and nothing else.
Quoting follow(Quoting quoting, std::string_view command, std::size_t& p, std::string& out) {
    const char c = command[p];
    if (quoting != Quoting::singleQuotes && c == '\\' && p + 1 < command.size() &&
        std::string_view("\"'\\").find(command[p + 1]) != std::string_view::npos) {
        out += command[++p];
        return quoting;
    }
    if (quoting == Quoting::none && c == '"') return Quoting::doubleQuotes;
    if (quoting == Quoting::none && c == '\'') return Quoting::singleQuotes;
    if ((quoting == Quoting::doubleQuotes && c == '"') || (quoting == Quoting::singleQuotes && c == '\''))
        return Quoting::none;
    return quoting;
}

}  // namespace

// A field code goes with one space after it, so "app %f --x" keeps a single
// blank; any other byte after it stays, so a closing quote survives. A code
// that gives a value keeps the space after it.
std::string expandFieldCodes(std::string_view command, const FieldValues& values) {
    std::string cleaned;
    cleaned.reserve(command.size());
    Quoting quoting = Quoting::none;
    for (std::size_t p = 0; p < command.size(); ++p) {
        if (command[p] != '%') {
            cleaned += command[p];
            quoting = follow(quoting, command, p, cleaned);
            continue;
        }
        if (p + 1 >= command.size()) break;  // a "%" at the end goes alone
        const char next = command[p + 1];
        if (next == '%') {
            cleaned += '%';
            ++p;
        } else if (codeLetters.find(next) != std::string_view::npos) {
            ++p;
            if (std::optional<std::string> value = ownValue(next, values, quoting)) {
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
namespace {
// A "<" or ">" outside quotes: a file the shell opens before the command runs.
bool redirects(std::string_view command) {
    char quote = 0;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quote == '\'') {
            if (c == '\'') quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (quote == '"') {
            if (c == '"') quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '<' || c == '>') {
            return true;
        }
    }
    return false;
}
}  // namespace

std::string startIn(std::string_view folder, std::string_view command) {
    if (folder.empty()) return std::string(command);
    const std::string path = folder.front() == '/' ? std::string(folder) : "./" + std::string(folder);
    // One simple command starts there as its own words; anything more (a list,
    // a pipe, a redirection) goes to a shell whole, so that all of it runs there.
    if (isSimpleShellCommand(command) && !redirects(command))
        return "sh -c 'cd \"$0\" && exec \"$@\"' " + shellQuote(path) + " " + std::string(command);
    return "sh -c 'cd \"$0\" && exec /bin/sh -c \"$1\"' " + shellQuote(path) + " " + shellQuote(command);
}

}  // namespace common
