#include <algorithm>
#include <array>

#include "common.hpp"

namespace common {

namespace {

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// The line-based formats: a line break inside a value is written as a space,
// the closing byte gets a backslash, and a backslash at the end gets one space
// after it: in front of the closing byte it would escape it.
std::string escapeLineValue(std::string_view value, char closing) {
    std::string escaped;
    escaped.reserve(value.size() + 2);
    for (const char c : value) {
        if (isLineBreak(c)) {
            escaped += ' ';
        } else if (c == closing) {
            escaped += '\\';
            escaped += c;
        } else {
            escaped += c;
        }
    }
    if (!value.empty() && value.back() == '\\') escaped += ' ';
    return escaped;
}

// Length of the well-formed UTF-8 sequence at the start of text, 0 if none.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // no overlong forms
        if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

// U+FFFE and U+FFFF: well-formed UTF-8, but no XML character, so a parser
// refuses the whole document. Every other code point a UTF-8 sequence can hold
// (surrogates are none) is one, or a C0 control.
bool isXmlNonCharacter(std::string_view character) {
    return character == "\xef\xbf\xbe" || character == "\xef\xbf\xbf";
}

// Printable ASCII that XML takes as it is: most of a menu, copied a run at a time.
bool plainXmlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f && c != '&' && c != '<' && c != '>' && c != '"';
}

}  // namespace

std::string escapeXml(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    while (!value.empty()) {
        std::size_t plain = 0;
        while (plain < value.size() && plainXmlByte(value[plain])) ++plain;
        if (plain > 0) {
            escaped.append(value.substr(0, plain));
            value.remove_prefix(plain);
            continue;
        }
        const std::size_t length = utf8SequenceLength(value);
        if (length == 0) {
            escaped += "\xef\xbf\xbd";  // U+FFFD for a byte that starts no character
            value.remove_prefix(1);
            continue;
        }
        if (isXmlNonCharacter(value.substr(0, length))) {
            escaped += "\xef\xbf\xbd";
            value.remove_prefix(length);
            continue;
        }
        const char c = value[0];
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default:
                // XML 1.0 allows no C0 control but tab, line feed and carriage return.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || isLineBreak(c))
                    escaped.append(value.substr(0, length));
        }
        value.remove_prefix(length);
    }
    return escaped;
}

bool isUtf8(std::string_view value) {
    while (!value.empty()) {
        const std::size_t length = utf8SequenceLength(value);
        if (length == 0) return false;
        value.remove_prefix(length);
    }
    return true;
}

std::string escapeIceQuoted(std::string_view value) { return escapeLineValue(value, '"'); }

// IceWM hides the first "_" of a label as its keyboard mark and shows every
// later one: one more in front of the first leaves the label as written.
std::string escapeIceLabel(std::string_view value) {
    std::string escaped = escapeIceQuoted(value);
    const std::size_t underscore = escaped.find('_');
    if (underscore != std::string::npos) escaped.insert(underscore, 1, '_');
    return escaped;
}

std::string iceBareIcon(std::string_view icon) {
    if (icon.empty() || icon.find_first_of(" \t\n\r\"\\") != std::string_view::npos) return "-";
    return std::string(icon);
}

std::string escapeFluxboxLabel(std::string_view value) { return escapeLineValue(value, ')'); }

std::string escapeFluxboxCommand(std::string_view value) { return escapeLineValue(value, '}'); }

namespace {
// Each byte of a value, line breaks as spaces and a byte that starts no UTF-8
// character as U+FFFD when repairing, given to write() to be escaped.
template <typename Write>
std::string escapeEach(std::string_view value, bool repairUtf8, Write write) {
    std::string escaped;
    escaped.reserve(value.size() + 8);
    while (!value.empty()) {
        const std::size_t length = repairUtf8 ? utf8SequenceLength(value) : 1;
        if (length == 0) {
            escaped += "\xef\xbf\xbd";
            value.remove_prefix(1);
            continue;
        }
        if (length > 1) {
            escaped.append(value.substr(0, length));
        } else {
            write(isLineBreak(value[0]) ? ' ' : value[0], escaped);
        }
        value.remove_prefix(length);
    }
    return escaped;
}

// A double-quoted text whose reader takes a backslash as the escape of the next byte.
void quotedByte(char c, std::string& out) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
}

// A value in which a backslash takes the next byte as written: each of the
// given bytes gets one in front, and a line break is written as a space.
std::string escapeWithBackslash(std::string_view value, std::string_view special) {
    return escapeEach(value, false, [special](char c, std::string& out) {
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    });
}
}  // namespace

std::string escapeFvwmLabel(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size() + 2);
    for (const char c : value) {
        switch (c) {
            case '"': escaped += "\\\""; break;
            case '\\': escaped += "\\\\"; break;
            case '&': case '%': case '*': case '$': escaped += c; escaped += c; break;
            case '\n': case '\r': case '\t': escaped += ' '; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string escapeFvwmCommand(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size() + 2);
    for (const char c : value) {
        if (isLineBreak(c)) {
            escaped += ' ';
        } else {
            escaped += c;
            if (c == '$') escaped += c;
        }
    }
    if (!value.empty() && value.back() == '\\') escaped += ' ';
    return escaped;
}

// twm's scanner takes a quote after a backslash as part of the string, even
// when that backslash is escaped itself: a final backslash is written in octal.
std::string escapeTwmString(std::string_view value) {
    if (!value.ends_with('\\')) return escapeWithBackslash(value, "\"\\");
    return escapeWithBackslash(value.substr(0, value.size() - 1), "\"\\") + "\\134";
}

std::string escapeBlackboxLabel(std::string_view value) { return escapeWithBackslash(value, "()\\"); }

std::string escapeBlackboxCommand(std::string_view value) { return escapeWithBackslash(value, "{}\\"); }

std::string oneLine(std::string_view value) {
    std::string line(value);
    for (char& c : line)
        if (isLineBreak(c)) c = ' ';
    return line;
}

namespace {

// The text as printf's %b gives it back: every backslash doubled, a line feed
// as \n, a carriage return as \r.
std::string printfEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\r') escaped += "\\r";
        else escaped += c;
    }
    return escaped;
}

}  // namespace

// Quotes are followed as /bin/sh reads them at the top of the command (a
// backslash outside single quotes takes the byte after it along); a $(...)
// or backquoted command is not looked into, its quotes taken as the command's.
std::string unquotedBreaksAsBlanks(std::string_view command) {
    std::string line(command);
    char quote = '\0';
    for (std::size_t i = 0; i < line.size(); ++i) {
        char& c = line[i];
        if (isLineBreak(c)) {
            if (!quote) c = ' ';
        } else if (quote == '\'') {
            if (c == '\'') quote = '\0';
        } else if (c == '\\') {
            if (i + 1 < line.size() && isLineBreak(line[i + 1]) && !quote) line[i + 1] = ' ';
            ++i;
        } else if (quote == '"') {
            if (c == '"') quote = '\0';
        } else if (c == '\'' || c == '"') {
            quote = c;
        }
    }
    return line;
}

std::string oneLineCommand(std::string_view command) {
    std::string line = unquotedBreaksAsBlanks(command);
    if (line.find_first_of("\n\r") == std::string::npos) return line;
    return "sh -c 'eval \"$(printf %b \"$0\")\"' " + shellQuote(printfEscaped(line));
}

namespace {

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Bytes of a command line (blanks and "=" included) that mean the same to
// awesome's word splitting and to /bin/sh, so the line needs no "sh -c".
bool isAwesomePlainCommandByte(char c) { return isAsciiAlnum(c) || std::string_view(" _-./:,+@%=").find(c) != std::string_view::npos; }

}  // namespace

std::string escapePekwmLabel(std::string_view value) { return escapeEach(value, true, quotedByte); }

std::string escapePekwmPath(std::string_view value) { return escapeWithBackslash(value, "\"\\"); }

std::string escapePekwmCommand(std::string_view value) {
    return escapeEach(value, false, [](char c, std::string& out) {
        if (c == '\\') {
            out += "\\\\\\\\";
        } else if (c == ';' || c == '$') {
            out += "\\\\";
            out += c;
        } else {
            quotedByte(c, out);
        }
    });
}

std::string escapeWmakerLabel(std::string_view value) { return escapeEach(value, true, quotedByte); }

std::string escapeWmakerCommand(std::string_view value) {
    return escapeEach(value, false, [](char c, std::string& out) {
        if (c == '\\') {
            out += "\\\\\\\\";
        } else if (c == '%') {
            out += "\\\\%";
        } else {
            quotedByte(c, out);
        }
    });
}

std::string escapeLuaString(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size() + 8);
    for (const char c : value) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // three digits, so that a digit after it is not read as part of it
            const char digits[] = {'\\', static_cast<char>('0' + byte / 100), static_cast<char>('0' + byte / 10 % 10),
                                   static_cast<char>('0' + byte % 10)};
            escaped.append(digits, sizeof digits);
        } else {
            quotedByte(c, escaped);
        }
    }
    return escaped;
}

std::string awesomeLabel(std::string_view value) {
    bool accelerated = false;
    std::string label = escapeEach(value, true, [](char c, std::string& out) { out += c; });
    for (std::size_t i = 0; !accelerated && i + 1 < label.size(); ++i) {
        if (label[i] == '&' && isAsciiAlnum(label[i + 1])) {
            label.insert(i, 1, '&');
            accelerated = true;
        }
    }
    return label;
}

std::string awesomeCommand(std::string_view command) {
    const std::string_view firstWord = command.substr(0, command.find(' '));
    const bool plain = !command.starts_with(' ') && firstWord.find('=') == std::string_view::npos &&
                       std::all_of(command.begin(), command.end(), isAwesomePlainCommandByte);
    return plain ? std::string(command) : "sh -c " + shellQuote(command);
}

}  // namespace common

namespace common {

namespace {

// What /bin/sh would make of a command line, as far as the menu formats need
// to know: whether it is one simple command, where an unquoted comment
// starts, and whether it ends in a backslash that escapes nothing.
struct ShellScan {
    bool simple = true;
    std::size_t comment = std::string_view::npos;
    bool danglingBackslash = false;
};

bool isShellBlank(char c) { return c == ' ' || c == '\t'; }

// The reserved words, and the first word of an assignment: a command that
// starts with one cannot follow "exec", nor be split into words by anything
// but a shell.
bool isShellKeywordOrAssignment(std::string_view word) {
    static constexpr std::string_view keywords[] = {"!", "{", "}", "case", "do", "done", "elif", "else", "esac",
                                                    "fi", "for", "if", "in", "then", "until", "while", "[[", "]]",
                                                    "function", "select"};
    for (const std::string_view k : keywords)
        if (word == k) return true;
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    const std::string_view name = word.substr(0, equals);
    if (name[0] >= '0' && name[0] <= '9') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

ShellScan scanShell(std::string_view command) {
    ShellScan scan;
    // the quoting the scan is inside: '"' double quotes, '`' a backquoted
    // command, ')' a $(...) command, '}' a ${...} expansion; empty at the top
    std::string nesting;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < command.size() ? command[k] : '\0'; };
    while (i < command.size()) {
        const char c = command[i];
        const char inside = nesting.empty() ? '\0' : nesting.back();
        if (c == '\\') {
            if (i + 1 >= command.size()) {
                scan.danglingBackslash = nesting.empty();
                break;
            }
            i += 2;
            continue;
        }
        if (inside == '`') {
            if (c == '`') nesting.pop_back();
            ++i;
            continue;
        }
        if (c == '$' && (at(i + 1) == '(' || at(i + 1) == '{')) {
            nesting += at(i + 1) == '(' ? ')' : '}';
            i += 2;
            continue;
        }
        if (c == '`') {
            nesting += '`';
        } else if (inside == '"') {
            if (c == '"') nesting.pop_back();
        } else if (c == '"') {
            nesting += '"';
        } else if (c == '\'') {
            const std::size_t close = command.find('\'', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (inside == '}') {
            if (c == '}') nesting.pop_back();
        } else if (c == '(' && inside == ')') {
            nesting += ')';
        } else if (c == ')' && inside == ')') {
            nesting.pop_back();
        } else if (nesting.empty()) {
            // ">&", "<&" and ">|" are redirections, not operators
            const bool redirection = (c == '&' || c == '|') && i > 0 && (command[i - 1] == '>' || command[i - 1] == '<');
            if (!redirection && (c == ';' || c == '&' || c == '|' || c == '(' || c == ')')) scan.simple = false;
            if (c == '#' && (i == 0 || isShellBlank(command[i - 1]))) {
                scan.comment = i;
                scan.simple = false;
                break;
            }
        }
        ++i;
    }
    std::size_t start = 0;
    while (start < command.size() && isShellBlank(command[start])) ++start;
    std::size_t end = start;
    while (end < command.size() && !isShellBlank(command[end])) ++end;
    if (isShellKeywordOrAssignment(command.substr(start, end - start))) scan.simple = false;
    return scan;
}

// Bytes that a program splitting a command line into words by the shell's
// quoting alone (GLib's rules, IceWM's) reads as /bin/sh does.
// (A table: every byte of a thousand commands is asked about.)
bool isWordSplitterPlainByte(char c) {
    static constexpr auto plain = [] {
        std::array<bool, 256> table{};
        table.fill(true);
        for (const char special : std::string_view("$`;&|<>()*?[~\n"))
            table[static_cast<unsigned char>(special)] = false;
        return table;
    }();
    return plain[static_cast<unsigned char>(c)];
}

}  // namespace

bool isSimpleShellCommand(std::string_view command) { return scanShell(command).simple; }

std::string shellBackground(std::string_view command) {
    const ShellScan scan = scanShell(command);
    if (scan.simple) return std::string(command) + " &";
    // a comment would take the closing parenthesis with it, and it is the end
    // of the line anyway; a final backslash that escapes nothing is one written
    std::string body(command.substr(0, scan.comment));
    if (scan.danglingBackslash) body += '\\';  // only where there is no comment
    return "( " + body + " ) &";
}

std::string withBackslashWhole(std::string_view command) {
    std::string whole(command);
    if (scanShell(command).danglingBackslash) whole += '\\';
    return whole;
}

bool glibSplitsAsShell(std::string_view command) {
    char quote = '\0';
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quote == '\'') {
            if (c == '\'') quote = '\0';
        } else if (c == '\\') {
            ++i;
        } else if (quote == '"') {
            if (c == '"') quote = '\0';
            if (c == '$' || c == '`') return false;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (!isWordSplitterPlainByte(c) || (c == '#' && (i == 0 || isShellBlank(command[i - 1])))) {
            return false;
        }
    }
    return !isShellKeywordOrAssignment(command.substr(0, command.find_first_of(" \t")));
}

std::string glibShellCommand(std::string_view command) {
    return glibSplitsAsShell(command) ? std::string(command) : "sh -c " + shellQuote(command);
}

bool iceSplitsAsShell(std::string_view command) {
    return command.find_first_of("\"'\\") == std::string_view::npos && glibSplitsAsShell(command);
}

std::string squeezeShellBlanks(std::string_view command) {
    const std::size_t comment = scanShell(command).comment;
    std::string squeezed;
    squeezed.reserve(command.size());
    // the quoting the walk is inside, as in the scan; a blank outside all of
    // it only separates words, so one stands for a run, and none at the ends
    std::string nesting;
    bool blankPending = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        const char inside = nesting.empty() ? '\0' : nesting.back();
        if (nesting.empty() && i < comment && isShellBlank(c)) {
            blankPending = !squeezed.empty();
            continue;
        }
        if (blankPending) squeezed += ' ';
        blankPending = false;
        squeezed += c;
        if (c == '\\' && inside != '\'') {
            if (i + 1 < command.size()) squeezed += command[++i];
        } else if (inside != '\0' && c == inside) {
            nesting.pop_back();
        } else if (inside == '\0' && (c == '\'' || c == '"' || c == '`')) {
            nesting += c;
        }
    }
    return squeezed;
}

}  // namespace common
