#include <algorithm>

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

}  // namespace

std::string escapeXml(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    while (!value.empty()) {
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
    if (plain) return std::string(command);
    std::string wrapped = "sh -c '";
    for (const char c : command) {
        if (c == '\'')
            wrapped += "'\\''";
        else
            wrapped += c;
    }
    return wrapped + "'";
}

}  // namespace common
