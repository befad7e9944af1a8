#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

#include <sys/wait.h>
#include <unistd.h>

#include "common.hpp"

namespace common {

namespace {
constexpr std::size_t pieceSize = 512;

void closeBoth(int channel[2]) {
    close(channel[0]);
    close(channel[1]);
}
}  // namespace

std::string exec(const std::string& command, std::size_t maxBytes) {
    int output[2];
    int input[2];
    if (pipe(output) != 0) functionError("EXEC$", cannotFork, errno);
    if (pipe(input) != 0) {
        int failure = errno;
        closeBoth(output);
        functionError("EXEC$", cannotFork, failure);
    }
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        int failure = errno;
        closeBoth(output);
        closeBoth(input);
        functionError("EXEC$", cannotFork, failure);
    }
    if (child == 0) {
        // A group of its own, so that everything the command starts can be ended with it.
        setpgid(0, 0);
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        for (int end : {input[0], input[1], output[0], output[1]})
            if (end != STDIN_FILENO && end != STDOUT_FILENO) close(end);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Set from both sides: whichever runs first, the group exists before any kill below.
    setpgid(child, child);
    close(output[1]);
    close(input[0]);
    // Nothing is ever sent: closing our end at once lets a command that reads
    // its standard input see its end instead of waiting for ever.
    close(input[1]);

    std::string captured;
    char piece[pieceSize];
    while (captured.size() <= maxBytes) {
        ssize_t got = read(output[0], piece, pieceSize);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            functionError("EXEC$", cannotReadPipe, errno);
        }
        try {
            captured.append(piece, static_cast<std::size_t>(got));
        } catch (const std::bad_alloc&) {
            functionError("EXEC$", outOfMemory, 0);
        }
    }
    close(output[0]);
    // Past the limit nothing more is wanted: the command may never end by itself,
    // and neither may what its shell started (a pipeline, the next command of a list).
    if (captured.size() > maxBytes) kill(-child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return captured;
}

// Single quotes, with each inner single quote written as '\''.
std::string shellQuote(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

}  // namespace common
