// The conversion of a Debian menu entries file into desktop entry blocks,
// each headed by a marker line with the file name the entry should be stored as.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common.hpp"
#include "conversion.hpp"

namespace {

const std::string terminalMarker = "##T  ";
const std::string plainMarker = "###  ";

bool isMarkerLine(const std::string& line) { return line.starts_with(terminalMarker) || line.starts_with(plainMarker); }

std::string withoutQuotes(const std::string& text) { return common::orEmpty(common::replace(text, "\"", "")); }

bool isComment(const std::string& line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '#';
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// One key per line: a value's closing quote followed by a space ends its line,
// and every line that starts an entry ("?package(...):") gets an empty line in
// front. Comment lines leave nothing behind.
std::vector<std::string> normalisedLines(const std::string& content) {
    if (content.empty()) return {};
    std::string normalised;
    normalised.reserve(content.size() + content.size() / 8);
    // The line being built: a quoted value left open before a continuation
    // backslash carries on with the next input line, joined by one space. Its
    // quotes are counted as pieces arrive, so a long run of continued lines
    // costs time in its length only.
    std::string line;
    bool continuing = false;
    std::size_t quotes = 0;
    const std::vector<std::string> input = common::split(content, '\n');
    for (std::size_t i = 0; i < input.size(); ++i) {
        std::string_view piece = input[i];
        if (continuing) {
            piece = withoutLeadingBlanks(piece);
        } else if (isComment(input[i])) {
            continue;
        }
        quotes += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '"'));
        line += piece;
        continuing = !line.empty() && line.back() == '\\' && quotes % 2 == 1 && i + 1 < input.size();
        if (continuing) {
            // The backslash and the blanks before it make the one joining space.
            std::size_t end = line.find_last_not_of(" \t", line.size() - 2);
            line.resize(end == std::string::npos ? 0 : end + 1);
            line += ' ';
            continue;
        }
        if (!line.empty() && line.back() == '\\') line.pop_back();
        line = common::orEmpty(common::chop(common::replace(line, "\" ", "\"\n")));
        if (line.starts_with('?')) {
            long colon = common::instr(line, ":");
            if (colon > 0) line = common::mid(line, colon + 1);
            if (!line.empty()) line = "\n" + line;
        }
        normalised += line;
        normalised += '\n';
        line.clear();
        quotes = 0;
    }
    return common::split(normalised, '\n');
}

// What a run keeps of the entry being converted.
struct Entry {
    std::vector<std::string> lines;
    bool needsTerminal = false;
    std::string fileBase;     // from the command; empty while none has given one
    bool baseHasPath = false;  // the base came from a command holding a "/"
    std::string title;
};

// The part after the command's last "/", cut before its first space; a command
// without "/" gives its first word. A later command holding no "/" keeps an
// earlier name.
void takeFileBase(Entry& entry, const std::string& command) {
    long slash = common::instrrev(command, "/");
    std::string base;
    if (slash > 0) {
        base = common::mid(command, slash + 1);
    } else {
        if (entry.baseHasPath || !entry.fileBase.empty()) return;
        base = common::orEmpty(common::chop(withoutQuotes(command)));
    }
    long space = common::instr(base, " ");
    if (space > 0) base = common::orEmpty(common::left(base, space - 1));
    entry.fileBase = base;
    entry.baseHasPath = slash > 0;
}

// Without a name from a command the title names the file, blanks and "/" made "-".
std::string fileName(const Entry& entry) {
    std::string base = withoutQuotes(entry.fileBase);
    if (base.empty()) {
        base = entry.title;
        for (char& c : base)
            if (c == ' ' || c == '\t' || c == '/') c = '-';
    }
    return base + ".desktop";
}

std::string convertLine(Entry& entry, const std::string& line, bool registeredCategories) {
    long equals = common::instr(line, "=");
    std::string key = common::orEmpty(common::left(line, equals));
    std::string value = common::mid(line, equals + 1);
    if (key == "section=" && registeredCategories) return "Categories=" + freedesktopCategories(withoutQuotes(value));
    if (key == "section=") {
        std::string converted = "Categories=" + common::orEmpty(common::replace(value, "/", ";"));
        if (converted.back() != ';') converted += ';';
        return converted;
    }
    if (key == "title=") {
        entry.title = withoutQuotes(value);
        return "Name=" + value;
    }
    if (key == "longtitle=") return "GenericName=" + value;
    if (key == "command=") {
        takeFileBase(entry, value);
        return "Exec=" + value;
    }
    if (key == "icon=") return "Icon=" + value;
    if (key == "needs=") {
        if (value != "\"text\"") return "Terminal=false";
        entry.needsTerminal = true;
        return "Terminal=true";
    }
    if (key == "hints=") return "Comment=" + value;
    return line;
}

// The words /bin/sh -c would make of a command that is one simple command of
// plain words; none for anything the shell would do more with (operators,
// redirections, expansions, globs, comments, assignments, reserved words, an
// open quote), which only a shell runs as written.
std::optional<std::vector<std::string>> plainShellWords(std::string_view command) {
    constexpr std::string_view special = "|&;<>()$`*?[";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        if (!inWord && (c == '#' || c == '~')) return std::nullopt;
        if (special.find(c) != std::string_view::npos) return std::nullopt;
        if (c == '=' && words.empty() && inWord) return std::nullopt;
        inWord = true;
        if (c == '\'') {
            const std::size_t close = command.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            word += command.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i == command.size() || command[i] == '$' || command[i] == '`') return std::nullopt;
                if (command[i] == '"') break;
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::string_view("$`\"\\").find(command[i + 1]) != std::string_view::npos)
                    ++i;
                word += command[i];
            }
        } else if (c == '\\') {
            if (++i == command.size()) return std::nullopt;
            word += command[i];
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    constexpr std::array<std::string_view, 17> reserved = {"!", "{", "}", "case", "do", "done", "elif", "else",
                                                           "esac", "fi", "for", "if", "in", "then", "until",
                                                           "while", "function"};
    if (!words.empty() && std::find(reserved.begin(), reserved.end(), words.front()) != reserved.end())
        return std::nullopt;
    return words;
}

// One argument of an Exec value: as it is when it holds no reserved character,
// else in double quotes with " ` $ and \ escaped; a "%" is always doubled.
std::string execArgument(std::string_view word) {
    constexpr std::string_view reservedChars = " \t\n\"'\\><~|&;$*?#()`";
    const bool quoted = word.empty() || word.find_first_of(reservedChars) != std::string_view::npos;
    std::string out = quoted ? "\"" : "";
    for (char c : word) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    if (quoted) out += '"';
    return out;
}

// A value as a key file holds it: each backslash doubled.
std::string keyFileEscaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

bool isKeyName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// A line of the block as a desktop entry reads it: the key table's keys
// converted, the command quoted for Exec, a key the format does not know
// kept as X-Debian-KEY; none for a line that is no key=value pair.
std::optional<std::string> desktopEntryLine(Entry& entry, const std::string& line) {
    const long equals = common::instr(line, "=");
    const std::string key = common::orEmpty(common::left(line, equals));
    const std::string value = withoutQuotes(common::mid(line, equals + 1));
    constexpr std::array<std::string_view, 7> tableKeys = {"section=", "title=", "longtitle=", "command=",
                                                           "icon=", "needs=", "hints="};
    if (std::find(tableKeys.begin(), tableKeys.end(), key) == tableKeys.end()) {
        const std::string name = key.empty() ? std::string() : key.substr(0, key.size() - 1);
        if (!isKeyName(name)) return std::nullopt;
        return "X-Debian-" + name + "=" + keyFileEscaped(value);
    }
    const std::string converted = withoutQuotes(convertLine(entry, line, true));
    const std::size_t split = converted.find('=') + 1;
    if (key != "command=") return converted.substr(0, split) + keyFileEscaped(std::string_view(converted).substr(split));
    std::string exec;
    if (const auto words = plainShellWords(value)) {
        for (const std::string& word : *words) exec += (exec.empty() ? "" : " ") + execArgument(word);
    } else {
        exec = "sh -c " + execArgument(value);
    }
    return "Exec=" + keyFileEscaped(exec);
}

std::string_view keyOfLine(std::string_view line) { return line.substr(0, line.find('=')); }

// An entry's lines as one valid desktop entry: each key once (the first),
// description as the Comment where hints gave none, the 32 (else 16) pixel
// icon as the Icon where icon gave none, and no Comment that only
// repeats the Name or the GenericName.
std::vector<std::string> desktopEntryLines(std::vector<std::string> lines) {
    const auto valueOf = [&lines](std::string_view key) -> std::optional<std::string_view> {
        for (const std::string& line : lines)
            if (keyOfLine(line) == key) return std::string_view(line).substr(key.size() + 1);
        return std::nullopt;
    };
    const auto renameFirst = [&lines](std::string_view from, std::string_view to) {
        for (std::string& line : lines)
            if (keyOfLine(line) == from) {
                line = std::string(to) + line.substr(line.find('='));
                return true;
            }
        return false;
    };
    if (!valueOf("Comment")) renameFirst("X-Debian-description", "Comment");
    if (!valueOf("Icon") && !renameFirst("X-Debian-icon32x32", "Icon")) renameFirst("X-Debian-icon16x16", "Icon");
    // told apart as desktop-file-validate tells them: ASCII case ignored
    const auto same = [](std::optional<std::string_view> a, std::optional<std::string_view> b) {
        return a && b && std::equal(a->begin(), a->end(), b->begin(), b->end(), [](char x, char y) {
                   const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
                   return lower(x) == lower(y);
               });
    };
    const std::optional<std::string_view> comment = valueOf("Comment");
    const bool commentIsName = same(comment, valueOf("Name")) || same(comment, valueOf("GenericName"));
    std::vector<std::string> kept;
    std::unordered_set<std::string> keys;
    for (std::string& line : lines) {
        const std::string key(keyOfLine(line));
        if (commentIsName && key == "Comment") continue;
        if (keys.insert(key).second) kept.push_back(std::move(line));
    }
    return kept;
}

// The file names the run's blocks have taken, and for each name the next
// number to try, so that K blocks of one name cost time in K only.
struct NamesTaken {
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, unsigned long> nextNumber;
};

// The entry's own name when no earlier block took it, else the first free one
// of NAME-2.desktop, NAME-3.desktop, ...
std::string uniqueFileName(NamesTaken& taken, const std::string& name) {
    if (taken.names.insert(name).second) return name;
    const std::string stem = name.substr(0, name.size() - std::string_view(".desktop").size());
    unsigned long& number = taken.nextNumber.try_emplace(stem, 2).first->second;
    std::string candidate;
    do {
        candidate = stem + '-' + std::to_string(number++) + ".desktop";
    } while (!taken.names.insert(candidate).second);
    return candidate;
}

void appendBlock(std::string& out, const Entry& entry, NamesTaken& taken) {
    out += '\n';
    out += entry.needsTerminal ? terminalMarker : plainMarker;
    out += uniqueFileName(taken, fileName(entry));
    out += "\n[Desktop Entry]\nType=Application\n";
    for (const std::string& line : entry.lines) {
        out += line;
        out += '\n';
    }
}

// Entries are the runs of lines between empty lines.
std::string convertEntries(const std::vector<std::string>& lines, bool registeredCategories) {
    std::string out;
    NamesTaken taken;
    Entry entry;
    for (const std::string& raw : lines) {
        if (raw.empty()) {
            if (registeredCategories) entry.lines = desktopEntryLines(std::move(entry.lines));
            if (!entry.lines.empty()) appendBlock(out, entry, taken);
            entry = Entry();
            continue;
        }
        if (registeredCategories) {
            std::optional<std::string> line = desktopEntryLine(entry, common::orEmpty(common::chop(raw)));
            if (line) entry.lines.push_back(std::move(*line));
            continue;
        }
        std::string line = withoutQuotes(convertLine(entry, common::orEmpty(common::chop(raw)), registeredCategories));
        // A value that reads as a marker would head a block of its own; to a
        // desktop file it is a comment, so nothing is lost without it.
        if (isMarkerLine(line)) continue;
        entry.lines.push_back(std::move(line));
    }
    // Printed line by line, the text's closing empty line gets its own line feed.
    if (!out.empty()) out += '\n';
    return out;
}

}  // namespace

std::string convertMenuEntries(const std::string& content, bool freedesktopCategories) {
    return convertEntries(normalisedLines(content), freedesktopCategories);
}

namespace {

// Each section of the policy's list, with a registered main category first so
// that a desktop's menu files it, and a registered additional category where
// one says more. Where none does, the X-Debian- name lets Debian's own
// debian-menu.menu still file it. Each row passes desktop-file-validate.
constexpr SectionCategories sectionTable[] = {
    {"Applications/Accessibility", "Utility;Accessibility;"},
    {"Applications/Amateur Radio", "Network;HamRadio;"},
    {"Applications/Data Management", "Office;Database;"},
    {"Applications/Editors", "Utility;TextEditor;"},
    {"Applications/Education", "Education;"},
    {"Applications/Emulators", "System;Emulator;"},
    {"Applications/File Management", "System;FileTools;FileManager;"},
    {"Applications/Graphics", "Graphics;"},
    {"Applications/Mobile Devices", "Office;PDA;"},
    {"Applications/Network/Communication", "Network;Chat;"},
    {"Applications/Network/File Transfer", "Network;FileTransfer;"},
    {"Applications/Network/Monitoring", "Network;Monitor;"},
    {"Applications/Network/Web Browsing", "Network;WebBrowser;"},
    {"Applications/Network/Web News", "Network;News;"},
    {"Applications/Office", "Office;"},
    {"Applications/Programming", "Development;"},
    {"Applications/Project Management", "Office;ProjectManagement;"},
    {"Applications/Science/Astronomy", "Science;Astronomy;"},
    {"Applications/Science/Biology", "Science;Biology;"},
    {"Applications/Science/Chemistry", "Science;Chemistry;"},
    {"Applications/Science/Data Analysis", "Science;DataVisualization;"},
    {"Applications/Science/Electronics", "Development;Electronics;"},
    {"Applications/Science/Engineering", "Science;Engineering;"},
    {"Applications/Science/Geoscience", "Science;Geoscience;"},
    {"Applications/Science/Mathematics", "Science;Math;"},
    {"Applications/Science/Medicine", "Science;MedicalSoftware;"},
    {"Applications/Science/Physics", "Science;Physics;"},
    {"Applications/Science/Social", "Education;Humanities;"},
    {"Applications/Shells", "System;ConsoleOnly;X-Debian-Applications-Shells;"},
    {"Applications/Sound", "AudioVideo;Audio;"},
    {"Applications/System/Administration", "System;"},
    {"Applications/System/Hardware", "Settings;HardwareSettings;"},
    {"Applications/System/Language Environment", "Settings;X-Debian-Applications-System-Language-Environment;"},
    {"Applications/System/Monitoring", "System;Monitor;"},
    {"Applications/System/Package Management", "Settings;PackageManager;"},
    {"Applications/System/Security", "System;Security;"},
    {"Applications/Terminal Emulators", "System;TerminalEmulator;"},
    {"Applications/Text", "Utility;TextTools;"},
    {"Applications/TV and Radio", "AudioVideo;Video;TV;"},
    {"Applications/Viewers", "Graphics;Viewer;"},
    {"Applications/Video", "AudioVideo;Video;"},
    {"Applications/Web Development", "Development;WebDevelopment;"},
    {"Games/Action", "Game;ActionGame;"},
    {"Games/Adventure", "Game;AdventureGame;"},
    {"Games/Blocks", "Game;BlocksGame;"},
    {"Games/Board", "Game;BoardGame;"},
    {"Games/Card", "Game;CardGame;"},
    {"Games/Puzzles", "Game;LogicGame;"},
    {"Games/Simulation", "Game;Simulation;"},
    {"Games/Strategy", "Game;StrategyGame;"},
    {"Games/Tools", "Game;X-Debian-Games-Tools;"},
    {"Games/Toys", "Game;Amusement;"},
    {"Help", "Utility;Documentation;"},
    {"Screen/Saving", "Settings;X-Debian-Screen-Saving;"},
    {"Screen/Locking", "System;Security;X-Debian-Screen-Locking;"},
    {"Window Managers", "System;X-Debian-Window-Managers;"},
    {"FVWM Modules", "System;X-Debian-FVWM-Modules;"},
};

// The main category a section outside the table takes from its first
// component: the one its rows share, where they share one.
constexpr SectionCategories firstComponentTable[] = {
    {"Games", "Game;"},
    {"Help", "Utility;"},
    {"Window Managers", "System;"},
    {"FVWM Modules", "System;"},
};

}  // namespace

std::span<const SectionCategories> debianSections() { return sectionTable; }

std::string freedesktopCategories(std::string_view section) {
    // "Applications/Editors/" is that section too
    while (section.starts_with('/')) section.remove_prefix(1);
    while (section.ends_with('/')) section.remove_suffix(1);
    for (const SectionCategories& row : sectionTable)
        if (row.section == section) return std::string(row.categories);
    std::string categories;
    const std::string_view first = section.substr(0, section.find('/'));
    for (const SectionCategories& row : firstComponentTable)
        if (row.section == first) categories = row.categories;
    if (section.empty()) return categories;
    std::string name = "X-Debian-" + std::string(section);
    for (char& c : name)
        if (c == '/' || c == ' ') c = '-';
    return categories + name + ";";
}
