// What the fuzz targets hold the code to: the rules by which each consumer
// reads a value back. A broken rule aborts, which the fuzzer records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* what, std::string_view value) {
    std::fprintf(stderr, "fuzz check failed: %s: [%.*s]\n", what, static_cast<int>(value.size()), value.data());
    std::abort();
}

inline void require(bool ok, const char* what, std::string_view value) {
    if (!ok) fail(what, value);
}

// Decodes text as UTF-8 and hands each code point to accept: false at the
// first byte that starts no well-formed character or code point it refuses.
template <typename Accept>
bool eachCodePoint(std::string_view text, Accept accept) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        std::uint32_t code = n == 1 ? c : c & (0x7f >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            code = (code << 6) | (d & 0x3f);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        if (!accept(code)) return false;
        i += n;
    }
    return true;
}

inline bool validUtf8(std::string_view text) {
    return eachCodePoint(text, [](std::uint32_t) { return true; });
}

// XML 1.0's Char production: what a parser takes as character data at all.
inline bool isXmlChar(std::uint32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

// An XML attribute value or text as libxml2 reads it: valid UTF-8, only XML
// characters, no markup byte, and "&" only in the four entities.
inline void wellFormedXmlValue(std::string_view text) {
    require(validUtf8(text), "XML value is not UTF-8", text);
    require(eachCodePoint(text, isXmlChar), "no XML character", text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        require(c != '<' && c != '>' && c != '"', "markup byte in XML", text);
        if (c == '&') {
            const std::string_view rest = text.substr(i);
            require(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
                        rest.starts_with("&quot;"),
                    "bare & in XML", text);
        }
    }
}

// Reads a field that opens just before written and closes at the first closing
// byte with no backslash in front (IceWM's quotes, Fluxbox's brackets); the
// backslash of an escaped closing byte goes. The closing byte must be the one
// appended after the value, and no line break may stand in the field.
inline std::string readBack(const std::string& written, char closing) {
    const std::string field = written + closing;
    std::string value;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        require(c != '\n' && c != '\r', "line break in a line field", written);
        if (c == '\\' && i + 1 < field.size() && field[i + 1] == closing) {
            value += closing;
            ++i;
        } else if (c == closing) {
            require(i + 1 == field.size(), "field closes early", written);
            return value;
        } else {
            value += c;
        }
    }
    fail("field never closes", written);
}

// Reads a value in which a backslash takes the next byte as it is (twm's
// strings, Blackbox's fields): it ends at the first closing byte with no
// backslash in front, which must be the one appended after it. twm's scanner
// looks only at the byte before a quote (rawEnd), and reads \NNN as a byte.
inline std::string readBackslashed(const std::string& written, char closing, std::string_view bare, bool rawEnd,
                                   bool octal) {
    const std::string field = written + closing;
    std::string value;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        require(c != '\n' && c != '\r', "line break in a field", written);
        const bool ends = c == closing && (rawEnd ? i == 0 || field[i - 1] != '\\' : true);
        if (ends) {
            require(i + 1 == field.size(), "field closes early", written);
            return value;
        }
        if (c == '\\' && i + 1 < field.size()) {
            std::size_t digits = 0;
            while (octal && digits < 3 && i + 1 + digits < field.size() && field[i + 1 + digits] >= '0' &&
                   field[i + 1 + digits] <= '7')
                ++digits;
            if (digits > 0) {
                value += static_cast<char>(std::stoi(field.substr(i + 1, digits), nullptr, 8));
                i += digits;
            } else {
                require(!octal || std::string_view("ntbrf").find(field[i + 1]) == std::string_view::npos,
                        "backslash makes a control character", written);
                value += field[++i];
            }
            continue;
        }
        require(bare.find(c) == std::string_view::npos, "bare mark in a field", written);
        value += c;
    }
    fail("field never closes", written);
}

// An fvwm label in quotes: \x is x, a bare quote ends it; then && %% ** $$ are
// one byte each, and a single one of them is a mark. No tab: it starts a column.
inline std::string readBackFvwmLabel(const std::string& written) {
    const std::string unquoted = readBackslashed(written, '"', "", false, false);
    std::string value;
    for (std::size_t i = 0; i < unquoted.size(); ++i) {
        const char c = unquoted[i];
        require(c != '\t', "tab in an fvwm label", written);
        if (std::string_view("&%*$").find(c) != std::string_view::npos) {
            require(i + 1 < unquoted.size() && unquoted[i + 1] == c, "bare mark in an fvwm label", written);
            ++i;
        }
        value += c;
    }
    return value;
}

// An fvwm command: $$ is $, a bare $ is fvwm's, and no line may end in a backslash.
inline std::string readBackFvwmCommand(const std::string& written) {
    require(written.empty() || written.back() != '\\', "fvwm joins the next line", written);
    std::string value;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        require(c != '\n' && c != '\r', "line break in an fvwm command", written);
        if (c == '$') {
            require(i + 1 < written.size() && written[i + 1] == '$', "bare $ in an fvwm command", written);
            ++i;
        }
        value += c;
    }
    return value;
}

// The readers below give what a window manager makes of a written value, or
// nothing when the value would not read back whole (it closes early, breaks
// its line, or holds what the reader would replace).

// A "..." text of pekwm's menu file: \ escapes the next byte; a bare " closes it.
inline std::optional<std::string> readPekwmText(std::string_view written) {
    std::string value;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\n' || c == '\r' || c == '"') return std::nullopt;
        if (c == '\\') {
            if (++i == written.size()) return std::nullopt;  // would escape the closing quote
            value += written[i];
        } else {
            value += c;
        }
    }
    return value;
}

// pekwm's Exec command: the text, then its action list, where \ escapes again,
// a bare ";" ends the action and a bare "$" starts a name pekwm replaces.
inline std::optional<std::string> readPekwmCommand(std::string_view written) {
    const std::optional<std::string> text = readPekwmText(written);
    if (!text) return std::nullopt;
    std::string command;
    for (std::size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == ';' || c == '$') return std::nullopt;
        if (c == '\\') {
            if (++i == text->size()) return std::nullopt;
            command += (*text)[i];
        } else {
            command += c;
        }
    }
    return command;
}

// A proplist string of Window Maker: \" and \\ (its other escapes, \n \t \ooo,
// are never meant); a bare " closes it.
inline std::optional<std::string> readProplistString(std::string_view written) {
    std::string value;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\n' || c == '\r' || c == '"') return std::nullopt;
        if (c == '\\') {
            if (++i == written.size() || (written[i] != '"' && written[i] != '\\')) return std::nullopt;
            value += written[i];
        } else {
            value += c;
        }
    }
    return value;
}

// Window Maker's command: the string, then its own expansion, where "%" starts
// a selection, a prompt or a window id, and \ before anything but \ or % is a
// control character or dropped.
inline std::optional<std::string> readWmakerCommand(std::string_view written) {
    const std::optional<std::string> text = readProplistString(written);
    if (!text) return std::nullopt;
    std::string command;
    for (std::size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == '%') return std::nullopt;
        if (c == '\\') {
            if (++i == text->size() || ((*text)[i] != '\\' && (*text)[i] != '%')) return std::nullopt;
            command += (*text)[i];
        } else {
            command += c;
        }
    }
    return command;
}

// The contents of a double-quoted Lua string: \\ \" and \ddd (up to three
// digits, at most 255) are the escapes written; a raw line break is an error.
inline std::optional<std::string> readLuaString(std::string_view written) {
    std::string value;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\n' || c == '\r' || c == '"') return std::nullopt;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i == written.size()) return std::nullopt;
        if (written[i] == '\\' || written[i] == '"') {
            value += written[i];
            continue;
        }
        int code = 0, digits = 0;
        for (; digits < 3 && i < written.size() && written[i] >= '0' && written[i] <= '9'; ++digits, ++i)
            code = code * 10 + (written[i] - '0');
        if (digits == 0 || code > 255) return std::nullopt;
        --i;
        value += static_cast<char>(code);
    }
    return value;
}

// What awesome shows of a label: its first "&" in front of an ASCII letter or
// digit is the accelerator mark and is not shown.
inline std::string awesomeShownLabel(std::string_view label) {
    std::string shown(label);
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        const char n = shown[i + 1];
        if (shown[i] == '&' && ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9'))) {
            shown.erase(i, 1);
            break;
        }
    }
    return shown;
}

// The command /bin/sh gets from an awesome item: a command of plain words
// (letters, digits, " _-./:,+@%=", no "=" in its first word) as it is, since
// awesome's word splitting and the shell's agree on it; else the one argument
// of sh -c '...' with '\'' for a quote.
inline std::optional<std::string> awesomeShellCommand(std::string_view written) {
    static constexpr std::string_view prefix = "sh -c '";
    if (written.starts_with(prefix)) {
        std::string command;
        bool quoted = true;
        for (std::size_t i = prefix.size(); i < written.size(); ++i) {
            const char c = written[i];
            if (quoted) {
                if (c == '\'') quoted = false;
                else command += c;
            } else if (written.substr(i).starts_with("\\''")) {
                command += '\'';
                i += 2;
                quoted = true;
            } else {
                return std::nullopt;
            }
        }
        if (quoted) return std::nullopt;
        return command;
    }
    const std::string_view plain = " _-./:,+@%=";
    for (const char c : written) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && plain.find(c) == std::string_view::npos) return std::nullopt;
    }
    if (written.starts_with(' ') || written.substr(0, written.find(' ')).find('=') != std::string_view::npos)
        return std::nullopt;
    return std::string(written);
}

}  // namespace fuzzcheck
