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
    "usage: entrywright FILE\n"
    "Converts the Debian menu entries of FILE into desktop entry blocks on standard output,\n"
    "each headed by a line \"###  NAME.desktop\" (\"##T  NAME.desktop\" for a terminal program).\n"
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

    const std::string captured = common::exec("cat -- " + common::shellQuote(arg[1]), inputLimit);
    if (captured.size() > inputLimit) {
        std::fprintf(stderr, "entrywright: %s: larger than %.*s\n", arg[1].c_str(),
                     static_cast<int>(inputLimitText.size()), inputLimitText.data());
        return 1;
    }
    print(convertMenuEntries(common::orEmpty(common::chop(captured))));
    return 0;
}
