// entrywright: converts a file of Debian menu entries into desktop entry blocks,
// each headed by a marker line with the file name the entry should be stored as.
#include <cstdio>
#include <string>
#include <vector>

#include "common.hpp"
#include "conversion.hpp"

int main(int argc, char** argv) {
    const std::string ARGUMENT = common::argumentLine(argc, argv);
    const std::vector<std::string> arg = common::splitArgumentLine(ARGUMENT);
    const std::size_t argSz = arg.size();
    if (argSz < 2) return 0;

    const std::string content = common::orEmpty(common::chop(common::exec("cat -- " + common::shellQuote(arg[1]))));
    const std::string text = convertMenuEntries(content);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}
