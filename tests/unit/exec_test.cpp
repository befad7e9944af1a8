#include <cerrno>
#include <csignal>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common.hpp"

TEST(Exec, CapturesStandardOutputUnchanged) {
    EXPECT_EQ(common::exec("printf 'a\\n'"), "a\n");
    EXPECT_EQ(common::exec("true"), "");
    EXPECT_EQ(common::exec("printf a; printf b"), "ab");
    EXPECT_EQ(common::exec("ls -1 /nonexistent-dir/*.desktop 2>/dev/null; printf x"), "x");
}

TEST(Exec, ReadsOutputLongerThanOnePiece) {
    std::string out = common::exec("seq 1 20000");
    std::string expected;
    for (int i = 1; i <= 20000; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(out, expected);
}

TEST(Exec, StandardErrorIsNotCaptured) {
    testing::internal::CaptureStderr();
    std::string out = common::exec("echo oops >&2; no-such-command-xyz");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("oops"), std::string::npos);
    EXPECT_NE(err.find("no-such-command-xyz"), std::string::npos);
}

TEST(Exec, CommandReadingStandardInputSeesItsEnd) {
    EXPECT_EQ(common::exec("cat -"), "");
    EXPECT_EQ(common::exec("read line; echo \"got:$line\""), "got:\n");
}

TEST(Exec, StopsPastItsLimitAndEndsTheCommand) {
    // Both would run for ever without the limit. A leftover sleep must not hold
    // the test's standard error open, or whoever reads it would wait on it.
    for (const char* endless : {"cat /dev/zero", "yes; sleep 1000 2> /dev/null"}) {
        std::string out = common::exec(endless, 100000);
        EXPECT_GT(out.size(), 100000u) << endless;
        EXPECT_LE(out.size(), 100000u + 512u) << endless;
    }
    EXPECT_EQ(common::exec("printf abc", 3), "abc");
    EXPECT_EQ(common::exec("printf abcd", 3).size(), 4u);
}

TEST(Exec, PastItsLimitEndsWhatTheCommandStarted) {
    // The background sleep is started, and its number printed, before a byte
    // goes past the limit: only a kill of the whole command ends it.
    std::string out = common::exec("sleep 1000 < /dev/null > /dev/null 2>&1 & echo \"$!\"; yes", 100000);
    ASSERT_GT(out.size(), 100000u);
    const pid_t sleeper = static_cast<pid_t>(std::stol(out.substr(0, out.find('\n'))));
    ASSERT_GT(sleeper, 0);
    // The system call itself: glibc 2.36 declares pidfd_open without C linkage.
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, sleeper, 0));
    if (handle < 0) {
        EXPECT_EQ(errno, ESRCH);  // gone already
        return;
    }
    // The kill is sent before exec returns; the process ends as soon as it is scheduled.
    pollfd ended{handle, POLLIN, 0};
    const int ready = poll(&ended, 1, 10000);
    if (ready != 1) kill(sleeper, SIGKILL);  // left running: end it here, not 1000 s later
    close(handle);
    EXPECT_EQ(ready, 1) << "the command's background sleep outlived exec";
}

TEST(ShellQuote, ShellPassesTheWordOnLiterally) {
    for (const char* word : {"plain", "a b", "it's", "$(echo x);`id`", "''", "", "\\\"\n"}) {
        std::string out = common::exec("printf '%s' " + common::shellQuote(word));
        EXPECT_EQ(out, word);
    }
}

TEST(RuntimeError, MessagesOfEveryErrorNumber) {
    EXPECT_EQ(common::errorMessage(2, ENOENT), "Error opening file: No such file or directory");
    EXPECT_EQ(common::errorMessage(6, ENOMEM), "Unable to claim memory.");
    EXPECT_EQ(common::errorMessage(29, EAGAIN), "Unable to fork process: Resource temporarily unavailable");
    EXPECT_EQ(common::errorMessage(30, EBADF), "Cannot read from pipe: Bad file descriptor");
    // An unknown system error's text is "Unknown error N"; the cut at 464 bytes never shortens real texts.
    EXPECT_EQ(common::errorMessage(2, 99999), "Error opening file: Unknown error 99999");
}

TEST(RuntimeErrorDeathTest, BothFormsEndWithTheErrorNumber) {
    EXPECT_EXIT(common::statementError("OPEN FOR READING", 41, "menuweave.main", 2, ENOENT),
                testing::ExitedWithCode(2),
                "^Runtime error: statement 'OPEN FOR READING' at line 41 in 'menuweave.main': Error opening file: "
                "No such file or directory\n$");
    EXPECT_EXIT(common::functionError("EXEC$", 29, EMFILE), testing::ExitedWithCode(29),
                "^Runtime error: function 'EXEC\\$': Unable to fork process: Too many open files\n$");
    EXPECT_EXIT(common::functionError("EXEC$", 6, 0), testing::ExitedWithCode(6),
                "^Runtime error: function 'EXEC\\$': Unable to claim memory.\n$");
}
