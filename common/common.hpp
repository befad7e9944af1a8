// Shared helpers of the menu tools: text helpers, the argument line, the shell
// runner with its runtime error reports, environment and path queries, and the
// escapes each window manager's menu format needs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A possibly absent text as it enters a helper; plain strings, literals and
// helper results all convert to it without a copy.
using Arg = std::optional<std::string_view>;
// A helper result that may be absent (the null text).
using Text = std::optional<std::string>;

// The empty text for a null result: what storing a result in a tool variable means.
std::string orEmpty(const Text& text);

// --- text helpers (positions are 1-based byte positions) ---
Text chop(Arg text);
// The first text, then each further one until the first null.
std::string concat(std::initializer_list<Arg> texts);
long instr(Arg text, Arg pattern);
long instrrev(Arg text, Arg pattern);
Text left(Arg text, long count);
Text right(Arg text, long count);
std::string mid(Arg text, long position, std::optional<long> length = std::nullopt);
Text replace(Arg text, Arg old, Arg replacement);
std::string str(double number);
Text strdup(Arg text);
int strcmp(Arg a, Arg b);
std::string lowercase(std::string_view text);
std::string spaces(long count);
std::string character(int code);

// Cuts at every separator byte; n separators give n + 1 pieces, empty ones kept.
std::vector<std::string> split(std::string_view text, char separator);

// --- start-up ---
// The project's version, as each tool's --version prints it.
inline constexpr std::string_view version = WM_MENU_TOOLS_VERSION;
std::string argumentLine(int argc, const char* const* argv);
std::vector<std::string> splitArgumentLine(std::string_view line);

// --- shell commands and runtime errors ---
enum ErrorNumber { openForReading = 2, outOfMemory = 6, cannotFork = 29, cannotReadPipe = 30 };

// Runs the command through /bin/sh -c and gives everything it wrote to its standard output.
// With a limit, reading stops once more than maxBytes have come and the command is
// ended; the result is then longer than maxBytes, by at most one piece of 512.
std::string exec(const std::string& command, std::size_t maxBytes = std::string::npos);
// The command's text for the shell: one word that the shell passes on literally.
std::string shellQuote(std::string_view word);

// "message text" of the error number, followed for some numbers by the system's message.
std::string errorMessage(int errorNumber, int systemErrno);
[[noreturn]] void functionError(const char* function, int errorNumber, int systemErrno);
[[noreturn]] void statementError(const char* statement, int line, const char* source, int errorNumber,
                                 int systemErrno);

// --- environment and paths ---
// The variable's value, the empty text when unset, cut to maxBytes when asked.
std::string getenv(const std::string& name, std::size_t maxBytes = std::string::npos);
bool exists(const std::string& path);

// The XDG base folders, as the environment has them now; an empty variable is
// an unset one, and a home's default is named with the whole of HOME.
inline constexpr const char* defaultConfigDirs = "/etc/xdg";
inline constexpr const char* defaultDataDirs = "/usr/local/share:/usr/share";
// XDG_CONFIG_HOME, else $HOME/.config; a relative value is taken as it is.
std::string configHome();
// XDG_DATA_HOME, else $HOME/.local/share; a relative value is taken as it is.
std::string dataHome();
// XDG_CACHE_HOME when absolute, else $HOME/.cache when HOME is; else the empty
// text: a cache written relative to the working folder would be anyone's.
std::string cacheHome();
// The folders of XDG_CONFIG_DIRS and XDG_DATA_DIRS (else the defaults above),
// in order; empty items name none.
std::vector<std::string> configDirs();
std::vector<std::string> dataDirs();
bool isRegularFile(const std::string& path);

// --- name search over a walked tree ---
// Every path under a folder in find's walking order (the folder itself first),
// indexed so that the first one whose name matches a pattern is found quickly.
struct TreeIndex {
    std::vector<std::string> paths;     // as find prints them
    std::vector<std::string> names;     // last component, ASCII letters made small
    std::vector<int> byName;            // path numbers ordered by name, then number
    std::vector<std::vector<int>> low;  // low[k][i]: smallest path number among byName[i .. i + 2^k)
};

// One find over the folder through exec; a missing folder gives an empty index.
TreeIndex indexTree(const std::string& folder);
// Paths holding a line feed are left out.
TreeIndex indexPaths(std::vector<std::string> paths);
// The first path, in walking order, whose last component matches the pattern
// as find -iname matches it; nothing when none does.
std::optional<std::string> firstNameMatch(const TreeIndex& index, std::string_view pattern);

// --- desktop-entry commands ---
// What a menu puts in front of the command of a program that needs a terminal:
// "$TERMINAL -e " when TERMINAL is set and not empty (one shell word, quoted
// only when it needs it), else "x-terminal-emulator -e " when that program is
// on PATH, else "xterm -e ". Looked up afresh at each call: settle it once.
// looked, when given, is told each path looked at, before it is.
std::string terminalPrefix(const std::function<void(const std::string&)>& looked = {});
// The same rule for a given TERMINAL value and search path.
std::string terminalPrefixFor(std::string_view terminal, std::string_view searchPath,
                              const std::function<void(const std::string&)>& looked = {});
// The command without its field codes (%f, %U, ...): a code goes with one
// space after it, "%%" gives "%", any other "%" goes alone.
std::string removeFieldCodes(std::string_view command);
// What the codes that stand for the entry itself are given: %i its Icon value
// (as "--icon ICON"), %c its name as the menu shows it, %k its desktop file.
struct FieldValues {
    std::string_view icon;
    std::string_view name;
    std::string_view desktopFile;
};
// The command with %i, %c and %k replaced by their values, each one shell word
// (shellQuote) followed by the space that was there, or, for a code inside a
// "..." or '...' argument, quoted so that it stays part of that argument; a
// code whose value is empty, and every other code, removed as removeFieldCodes
// removes it.
std::string expandFieldCodes(std::string_view command, const FieldValues& values);
// The command as one that starts in the folder (a desktop file's Path=), and
// not at all when the folder is not there: sh -c 'cd "$0" && exec "$@"'
// 'FOLDER' COMMAND, which works whether the window manager runs it through a
// shell or splits it into words itself. An empty folder: the command as is.
std::string startIn(std::string_view folder, std::string_view command);

// The command with each line break that /bin/sh reads outside quotes as a
// blank (it parts two words, as a blank does); those inside quotes stay.
std::string unquotedBreaksAsBlanks(std::string_view command);

// --- escapes for the menu formats ---
// & < > " as XML entities (Openbox and JWM attribute values and element text);
// C0 controls but tab, line feed and carriage return dropped, and a byte that
// is not part of a UTF-8 character, U+FFFE and U+FFFF written as U+FFFD.
std::string escapeXml(std::string_view value);
// Whether every byte is part of a well-formed UTF-8 character.
bool isUtf8(std::string_view value);
// The line formats below write a line feed or carriage return as a space, and
// give a backslash at the end a space after it, so that it escapes no closing byte.
// " as \" inside an IceWM double-quoted field.
std::string escapeIceQuoted(std::string_view value);
// An IceWM label: as a quoted field, with the first "_" doubled so that it shows.
std::string escapeIceLabel(std::string_view value);
// An IceWM submenu icon, a bare word: "-" (no icon) when it cannot be one.
std::string iceBareIcon(std::string_view icon);
// ) as \) in a Fluxbox label.
std::string escapeFluxboxLabel(std::string_view value);
// } as \} in a Fluxbox command.
std::string escapeFluxboxCommand(std::string_view value);
// An fvwm menu label in double quotes: " and \ after a backslash, & % * $
// doubled (hot-key, mini-icon, picture and variable marks); a line break or
// tab as a space (a tab would start another column).
std::string escapeFvwmLabel(std::string_view value);
// An fvwm Exec command: $ as $$, a line break as a space, and a backslash at
// the end followed by a space (fvwm joins a line ending in one to the next).
std::string escapeFvwmCommand(std::string_view value);
// A twm double-quoted string (labels and commands): " and \ after a
// backslash, a line break as a space, a final \ as \134.
std::string escapeTwmString(std::string_view value);
// A Blackbox label in (...): ( ) \ after a backslash, a line break as a space.
std::string escapeBlackboxLabel(std::string_view value);
// A Blackbox command in {...}: { } \ after a backslash, a line break as a space.
std::string escapeBlackboxCommand(std::string_view value);
// Line feeds and carriage returns as spaces: a value for a line of its own.
std::string oneLine(std::string_view value);
// A command for a line of its own that /bin/sh reads as the command: a line
// break outside quotes, where it only parts words, as a space; when one inside
// quotes is left (a folder, a name or a path that holds one), the whole
// command as sh -c 'eval "$(printf %b "$0")"' 'COMMAND', COMMAND with its
// backslashes doubled and its line breaks as \n and \r: printf gives the
// shell the bytes back, and a program that splits the line into words itself
// (GLib's rules) reads it as /bin/sh does.
std::string oneLineCommand(std::string_view command);
// pekwm: a "..." text of its menu file, \" and \\; a line break as a space and
// a byte that is not part of a UTF-8 character as U+FFFD.
std::string escapePekwmLabel(std::string_view value);
// pekwm: a file path inside "...": the same quoting, but every byte kept, since
// a path is bytes and a repaired one names another file.
std::string escapePekwmPath(std::string_view value);
// pekwm: the command of an Exec action inside "...": pekwm reads the text, then
// the action list, where ";" ends an action and "$NAME" is replaced, so a
// backslash is four, ";" and "$" get two in front; a line break as a space.
std::string escapePekwmCommand(std::string_view value);
// Window Maker: a proplist string, \" and \\; a line break as a space and a
// byte that is not part of a UTF-8 character as U+FFFD.
std::string escapeWmakerLabel(std::string_view value);
// Window Maker: a command in a proplist string, which Window Maker expands
// once more ("%s", "%a(...)", "\n"): a backslash is four, "%" gets two in
// front; a line break as a space.
std::string escapeWmakerCommand(std::string_view value);
// A Lua string's contents between double quotes: \" \\, and every control
// byte as a three-digit \ddd.
std::string escapeLuaString(std::string_view value);
// An awesome menu label before it becomes a Lua string: awesome hides the
// first "&" in front of a letter or digit (its keyboard accelerator), so that
// one is doubled; a line break as a space, a byte that is not part of a UTF-8
// character as U+FFFD.
std::string awesomeLabel(std::string_view value);
// An awesome menu command: awesome splits it into words itself, without a
// shell, so a command of anything but plain words runs as sh -c '...'.
std::string awesomeCommand(std::string_view command);


// --- commands as /bin/sh reads them, for the formats that run them otherwise ---
// One simple command: no unquoted ";", "&", "|", "(", ")" or comment, and no
// reserved word or assignment in front, so that "exec" in front of it runs
// it all.
bool isSimpleShellCommand(std::string_view command);
// The command sent to the background as a whole: "COMMAND &" for a simple
// one, "( COMMAND ) &" for more, without a final comment (it would hide the
// parenthesis) and a final backslash that escapes nothing written as two.
std::string shellBackground(std::string_view command);
// The command with a final backslash that escapes nothing written as two,
// which /bin/sh reads the same, so that text may follow it.
std::string withBackslashWhole(std::string_view command);
// Whether a program that splits a command line into words by the shell's
// quoting alone, and runs it without a shell (GLib's g_shell_parse_argv),
// runs what /bin/sh runs: outside quotes no "$", backquote, operator, glob,
// "~", line feed or "#" at a word's start, inside double quotes no "$" or
// backquote, and no reserved word or assignment in front.
bool glibSplitsAsShell(std::string_view command);
// The command for such a program: as it is when it splits as /bin/sh does,
// else as sh -c '...'.
std::string glibShellCommand(std::string_view command);
// The same for IceWM, which undoes no quoting but its own \": no quote or
// backslash either.
bool iceSplitsAsShell(std::string_view command);
// The command with each run of blanks outside quotes as one space and none at
// either end: the same words for /bin/sh, in fewer bytes.
std::string squeezeShellBlanks(std::string_view command);

}  // namespace common
