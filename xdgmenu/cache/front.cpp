// wm-xdgmenu: gives the menu a run with the same arguments and environment
// wrote before, from the cache, while nothing it depends on has changed; any
// other run is handed to wm-xdgmenu-full, the program that builds the menu.
// This program loads neither the menu library nor GLib nor GTK+: starting
// those costs more than a whole cached run.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "store.hpp"
#include "options.hpp"

namespace {

// 0 when every byte went out, else the error.
int writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Runs that always go to the full program: those that write no menu (--why among them), those
// asked not to use the cache, and those whose writing the full program does.
bool cacheable(const xdgmenu::Options& options) {
    return options.error.empty() && !options.help && !options.version && !options.why && !options.noCache && !options.watch &&
           options.output.empty() && !options.windowManager.empty();
}

// Beside this program in a build, in the package's own folder once installed;
// where this program's own path cannot be had, the folder it was built for
// (never a path relative to the working folder).
[[noreturn]] void runFull(char** argv) {
    std::vector<std::string> candidates;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0 && self[0] == '/') {
        std::string folder(self, static_cast<std::size_t>(n));
        folder = folder.substr(0, folder.rfind('/') + 1);
        candidates = {folder + "wm-xdgmenu-full", folder + FULL_PROGRAM_FROM_BIN};
    } else {
        candidates = {FULL_PROGRAM_INSTALLED};
    }
    // The failure told is the first that is not a missing file.
    std::string failed = candidates.back();
    int error = ENOENT;
    for (const std::string& path : candidates) {
        ::execv(path.c_str(), argv);
        if (errno != ENOENT && error == ENOENT) {
            error = errno;
            failed = path;
        }
    }
    const std::string message = "wm-xdgmenu: cannot run " + failed + ": " + std::strerror(error) + "\n";
    writeAll(STDERR_FILENO, message);
    ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const xdgmenu::Options options = xdgmenu::parseOptions(argc, argv);
    if (cacheable(options)) {
        if (const std::optional<cache::Stored> stored = cache::lookup(cache::key(argc, argv))) {
            writeAll(STDERR_FILENO, stored->errors);
            if (const int error = writeAll(STDOUT_FILENO, stored->out); error != 0) {
                writeAll(STDERR_FILENO,
                         "wm-xdgmenu: cannot write to standard output: " + std::string(std::strerror(error)) + "\n");
                return 1;
            }
            return 0;
        }
    }
    runFull(argv);
}
