/*
 * Looks an error number up in a table for its message; the two reporters flush standard output,
 * write one line to stderr and exit with that number as the status.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common.hpp"

namespace common {

namespace {
constexpr std::size_t systemMessageLimit = 464;

struct ErrorText {
    int number;
    const char* text;
    bool withSystemMessage;
};

constexpr ErrorText errorTexts[] = {
    {openForReading, "Error opening file: ", true},
    {outOfMemory, "Unable to claim memory.", false},
    {cannotFork, "Unable to fork process: ", true},
    {cannotReadPipe, "Cannot read from pipe: ", true},
};
}  // namespace

std::string errorMessage(int errorNumber, int systemErrno) {
    for (const ErrorText& e : errorTexts) {
        if (e.number != errorNumber) continue;
        std::string message = e.text;
        if (e.withSystemMessage) message += std::string(std::strerror(systemErrno)).substr(0, systemMessageLimit);
        return message;
    }
    // A number not in the table gives an empty message, and the reporters still exit with it.
    return std::string();
}

void functionError(const char* function, int errorNumber, int systemErrno) {
    // Flushed first so that earlier output precedes the error when both streams share a
    // destination.
    std::fflush(stdout);
    std::fprintf(stderr, "Runtime error: function '%s': %s\n", function,
                 errorMessage(errorNumber, systemErrno).c_str());
    std::exit(errorNumber);
}

void statementError(const char* statement, int line, const char* source, int errorNumber, int systemErrno) {
    // systemErrno arrives as an argument because this flush may itself change errno.
    std::fflush(stdout);
    std::fprintf(stderr, "Runtime error: statement '%s' at line %d in '%s': %s\n", statement, line, source,
                 errorMessage(errorNumber, systemErrno).c_str());
    std::exit(errorNumber);
}

}  // namespace common
