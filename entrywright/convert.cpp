// entrywright: converts a file of Debian menu entries into desktop entry blocks,
// each headed by a marker line with the file name the entry should be stored as.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common.hpp"
#include "conversion.hpp"

namespace {

// Far above any Debian menu file (a few kilobytes), and a bound on what an
// endless stream such as /dev/zero can cost.
constexpr std::size_t inputLimit = 64u << 20;
constexpr std::string_view inputLimitText = "64 MiB";

constexpr std::string_view usage =
    "usage: entrywright [--freedesktop-categories] FILE\n"
    "Converts the Debian menu entries of FILE into desktop entry blocks on standard output,\n"
    "each headed by a line \"###  NAME.desktop\" (\"##T  NAME.desktop\" for a terminal program).\n"
    "  --freedesktop-categories  write each section as the registered categories it stands\n"
    "                            for (Applications/Editors: Utility;TextEditor;), not its words\n"
    "A file named --help or --version is read when given as ./--help or ./--version.\n";

void print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string ARGUMENT = common::argumentLine(argc, argv);
    const std::vector<std::string> arg = common::splitArgumentLine(ARGUMENT);
    const std::size_t argSz = arg.size();
    if (argSz < 2) return 0;
    if (argSz == 2 && arg[1] == "--help") {
        print(usage);
        return 0;
    }
    if (argSz == 2 && arg[1] == "--version") {
        print("entrywright " + std::string(common::version) + "\n");
        return 0;
    }

    // The option counts in front of a file; alone it is the name of one.
    const bool freedesktopCategories = argSz >= 3 && arg[1] == "--freedesktop-categories";
    const std::string& file = arg[freedesktopCategories ? 2 : 1];

    const std::string captured = common::exec("cat -- " + common::shellQuote(file), inputLimit);
    if (captured.size() > inputLimit) {
        std::fprintf(stderr, "entrywright: %s: larger than %.*s\n", file.c_str(),
                     static_cast<int>(inputLimitText.size()), inputLimitText.data());
        return 1;
    }
    print(convertMenuEntries(common::orEmpty(common::chop(captured)), freedesktopCategories));
    return 0;
}
