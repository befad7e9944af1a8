/*
 * Takes theme names from the command line and from GTK's settings, and settles on the first one
 * found installed. chooseIconTheme drives the rest: it draws each name from a settings.ini through
 * GLib's key file parser or from gtkrc files through a GScanner, and puts it to iconThemeInstalled
 * before it turns to the next source. Sources after the one that wins are therefore never opened.
 * The readers report a missing or unreadable file as an empty name, which counts as not installed,
 * so a failure moves the choice on instead of ending it.
 */
#include "icontheme.hpp"

#include <fstream>
#include <iterator>
#include <memory>

#include "common.hpp"

namespace xdgmenu {

namespace {

// Both kinds of file spell the key the same way, so the two parsers share it.
constexpr const char* iconThemeKey = "gtk-icon-theme-name";
// An include chain deeper than this is taken for a loop.
constexpr int rcIncludeDepth = 10;

struct KeyFileRelease {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
struct ScannerRelease {
    void operator()(GScanner* scanner) const { g_scanner_destroy(scanner); }
};
// For strings GLib allocates and hands over; they must go back through g_free.
struct StringRelease {
    void operator()(gchar* text) const { g_free(text); }
};

// A file checked and, in a recorded run, recorded in one call.
bool isFile(inputs::Inputs* read, const std::string& path) {
    return read ? inputs::isFile(*read, path) : common::isRegularFile(path);
}

// "/home/u/.gtkrc-2.0" gives "/home/u" and "gtkrc" gives "."; "/gtkrc" gives an empty string, to
// which the caller's "/" still adds up to a path at the root.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// One resource file's statements at the top level: assignments of the icon
// theme and includes. Blocks such as style "name" { ... } are skipped whole.
void scanRcFile(const std::string& path, GScanner* (*newScanner)(), int depth, std::string& theme,
                inputs::Inputs* read) {
    // A file that includes itself is read at depths 0 to 10, eleven times, before this ends the
    // chain.
    if (depth > rcIncludeDepth || !isFile(read, path)) return;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return;
    std::unique_ptr<GScanner, ScannerRelease> scanner(newScanner());
    if (!scanner) return;
    scanner->input_name = path.c_str();
    scanner->msg_handler = [](GScanner*, gchar*, gboolean) {};  // a fault in the file is GTK's business
    // The scanner reads from this buffer without copying it, so text must outlive the scanner.
    g_scanner_input_text(scanner.get(), text.data(), static_cast<guint>(text.size()));
    int braces = 0;
    for (GTokenType token = g_scanner_get_next_token(scanner.get()); token != G_TOKEN_EOF && token != G_TOKEN_ERROR;
         token = g_scanner_get_next_token(scanner.get())) {
        if (token == G_TOKEN_LEFT_CURLY) ++braces;
        // Held at 0 on a stray brace: from -1, the next block's opening brace would only reach 0
        // and its contents would pass for top-level statements.
        if (token == G_TOKEN_RIGHT_CURLY && braces > 0) --braces;
        if (braces > 0 || token != G_TOKEN_IDENTIFIER) continue;
        // Copied, since the scanner frees a token's text when it moves on.
        const std::string word = scanner->value.v_identifier;
        if (word == "include") {
            // Peeking leaves a token of another kind to the loop, so that a brace here is still
            // counted.
            if (g_scanner_peek_next_token(scanner.get()) != G_TOKEN_STRING) continue;
            g_scanner_get_next_token(scanner.get());
            std::string included = scanner->value.v_string;
            if (!included.starts_with('/')) included = folderOf(path) + "/" + included;
            // The include writes to the same theme, so it overrides assignments above it and
            // yields to those below.
            scanRcFile(included, newScanner, depth + 1, theme, read);
        } else if (word == iconThemeKey) {
            if (g_scanner_peek_next_token(scanner.get()) != G_TOKEN_EQUAL_SIGN) continue;
            g_scanner_get_next_token(scanner.get());
            const GTokenType value = g_scanner_peek_next_token(scanner.get());
            if (value != G_TOKEN_STRING && value != G_TOKEN_IDENTIFIER) continue;
            g_scanner_get_next_token(scanner.get());
            theme = value == G_TOKEN_STRING ? scanner->value.v_string : scanner->value.v_identifier;
        }
    }
}

}  // namespace

std::vector<std::string> iconThemeFolders() {
    std::vector<std::string> folders{std::string(g_get_home_dir()) + "/.icons",
                                     std::string(g_get_user_data_dir()) + "/icons"};
    // GLib owns this list, which ends with a null pointer.
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir)
        folders.push_back(std::string(*dir) + "/icons");
    return folders;
}

bool iconThemeInstalled(const std::string& name, inputs::Inputs* read) {
    // An empty name would otherwise match an index.theme lying directly in an icon folder.
    if (name.empty()) return false;
    for (const std::string& folder : iconThemeFolders())
        if (isFile(read, folder + "/" + name + "/index.theme")) return true;
    return false;
}

std::string userGtk3Settings() { return std::string(g_get_user_config_dir()) + "/gtk-3.0/settings.ini"; }
std::string systemGtk3Settings() { return "/etc/gtk-3.0/settings.ini"; }

std::string gtk3SettingsIconTheme(const std::string& path, inputs::Inputs* read) {
    if (!isFile(read, path)) return {};
    std::unique_ptr<GKeyFile, KeyFileRelease> file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr)) return {};
    std::unique_ptr<gchar, StringRelease> value(g_key_file_get_string(file.get(), "Settings", iconThemeKey, nullptr));
    return value ? std::string(value.get()) : std::string();
}

std::vector<std::string> userGtk2RcFiles() {
    const std::string listed = common::getenv("GTK2_RC_FILES");
    if (listed.empty()) return {std::string(g_get_home_dir()) + "/.gtkrc-2.0"};
    std::vector<std::string> files;
    // Empty parts are dropped; a value of separators alone gives no files, not the default one.
    for (const std::string& file : common::split(listed, G_SEARCHPATH_SEPARATOR))
        if (!file.empty()) files.push_back(file);
    return files;
}

std::string systemGtk2Rc() { return "/etc/gtk-2.0/gtkrc"; }

std::string gtk2RcIconTheme(const std::vector<std::string>& files, GScanner* (*newScanner)(), inputs::Inputs* read) {
    std::string theme;
    // Without the toolkit's scanner the files are not even looked at.
    if (!newScanner) return theme;
    for (const std::string& file : files) scanRcFile(file, newScanner, 0, theme, read);
    return theme;
}

// A setting that names a theme not installed here is passed over, as if unset:
// the next setting, or Adwaita, gives more icons than hicolor alone would.
IconThemeChoice chooseIconTheme(const std::string& commandLineTheme, GScanner* (*newScanner)(),
                                inputs::Inputs* read) {
    IconThemeChoice choice;
    if (iconThemeInstalled(commandLineTheme, read)) {
        choice.name = commandLineTheme;
        return choice;
    }
    const auto settings = [&]() -> std::string {
        // The user's files of both GTK versions come before the system's.
        if (std::string name = gtk3SettingsIconTheme(userGtk3Settings(), read); iconThemeInstalled(name, read))
            return name;
        if (std::string name = gtk2RcIconTheme(userGtk2RcFiles(), newScanner, read); iconThemeInstalled(name, read))
            return name;
        if (std::string name = gtk3SettingsIconTheme(systemGtk3Settings(), read); iconThemeInstalled(name, read))
            return name;
        if (std::string name = gtk2RcIconTheme({systemGtk2Rc()}, newScanner, read); iconThemeInstalled(name, read))
            return name;
        if (iconThemeInstalled(defaultIconTheme, read)) return defaultIconTheme;
        // Returned unchecked, so the choice always has a name.
        return fallbackIconTheme;
    };
    choice.name = settings();
    // Reached only when the named theme is not installed or none was named; the latter needs no
    // notice.
    if (!commandLineTheme.empty())
        choice.notice = "icon theme " + commandLineTheme + " is not installed; icons come from " + choice.name;
    return choice;
}

}  // namespace xdgmenu
