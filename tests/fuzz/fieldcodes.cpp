// Field-code removal keeps UTF-8 whole and never lengthens a command.
#include <cstdint>

#include "checks.hpp"
#include "common.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string command(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = common::removeFieldCodes(command);
    fuzzcheck::require(cleaned.size() <= command.size(), "command grew", command);
    // Input that is already broken may stay broken, so the result is judged only when the command
    // was valid.
    if (fuzzcheck::validUtf8(command)) fuzzcheck::require(fuzzcheck::validUtf8(cleaned), "UTF-8 cut", command);
    // Without a % there is no code to remove, so even odd blanks must survive.
    if (command.find('%') == std::string::npos) fuzzcheck::require(cleaned == command, "changed without %", command);
    return 0;
}
