/*
 * Checks which terminal command is put before a program that needs one. A given terminal wins,
 * then x-terminal-emulator if a folder on the path holds a runnable one, then xterm. The first
 * test passes both values in directly; the second sets TERMINAL and PATH and calls the form that
 * reads them. Each builds its own temporary folders and deletes them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "common.hpp"

namespace {

// Paths of the temporary folder and of the three search folders in it.
struct Folders {
    std::string root, runnable, notRunnable, folderOnly;
};

// Three folders, each with something named x-terminal-emulator: a program,
// a file that cannot be run, and a folder.
Folders makeFolders() {
    char rootTemplate[] = "/tmp/terminal-test-XXXXXX";
    Folders f;
    f.root = mkdtemp(rootTemplate);
    f.runnable = f.root + "/runnable";
    f.notRunnable = f.root + "/not-runnable";
    f.folderOnly = f.root + "/folder-only";
    for (const std::string& folder : {f.runnable, f.notRunnable, f.folderOnly}) mkdir(folder.c_str(), 0755);
    // The unnamed stream is closed at the end of the statement, so the file is there for chmod.
    std::ofstream(f.runnable + "/x-terminal-emulator") << "#!/bin/sh\n";
    chmod((f.runnable + "/x-terminal-emulator").c_str(), 0755);
    std::ofstream(f.notRunnable + "/x-terminal-emulator") << "#!/bin/sh\n";
    chmod((f.notRunnable + "/x-terminal-emulator").c_str(), 0644);
    // A folder carries execute bits as well, so a test of permissions alone would take it for a
    // program.
    mkdir((f.folderOnly + "/x-terminal-emulator").c_str(), 0755);
    return f;
}

}  // namespace

TEST(TerminalPrefix, TerminalThenDebianNameOnPathThenXterm) {
    const Folders f = makeFolders();
    struct Case {
        std::string terminal, path, prefix;
    };
    // Empty parts of the path, as in "::" or after a final colon, must not upset the search. In
    // the quoted cases the shell would otherwise act on the text: "~" would expand, and
    // "LD_PRELOAD=x.so" would be an assignment instead of a command.
    const Case cases[] = {
        {"urxvt", f.runnable, "urxvt -e "},
        {"/usr/bin/xfce4-terminal", "", "/usr/bin/xfce4-terminal -e "},
        {"lx-term_2.0+x,y:z@h%", "", "lx-term_2.0+x,y:z@h% -e "},
        {"", f.runnable, "x-terminal-emulator -e "},
        {"", "/nowhere:" + f.runnable + ":", "x-terminal-emulator -e "},
        {"", f.notRunnable, "xterm -e "},
        {"", f.folderOnly, "xterm -e "},
        {"", f.notRunnable + "::" + f.folderOnly, "xterm -e "},
        {"", "", "xterm -e "},
        // One shell word whatever it holds: quoted only when it has to be.
        {"my term", "", "'my term' -e "},
        {"it's", "", "'it'\\''s' -e "},
        {"$(touch canary)", "", "'$(touch canary)' -e "},
        {"`x`;y|z&", "", "'`x`;y|z&' -e "},
        {"\"a\"\\", "", "'\"a\"\\' -e "},
        {"~/bin/term", "", "'~/bin/term' -e "},
        {"LD_PRELOAD=x.so", "", "'LD_PRELOAD=x.so' -e "},
        {"a*b?[c]", "", "'a*b?[c]' -e "},
        {"line\nfeed", "", "'line\nfeed' -e "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::terminalPrefixFor(c.terminal, c.path), c.prefix) << c.terminal << " | " << c.path;
    std::system(("rm -rf " + f.root).c_str());
}

TEST(TerminalPrefix, ReadsTerminalAndPathFromTheEnvironment) {
    const Folders f = makeFolders();
    const char* savedPath = std::getenv("PATH");
    // A copy is needed, since setenv may invalidate the pointer that getenv returned.
    const std::string path = savedPath ? savedPath : "";
    setenv("PATH", f.runnable.c_str(), 1);
    // An empty TERMINAL counts as not set.
    setenv("TERMINAL", "", 1);
    EXPECT_EQ(common::terminalPrefix(), "x-terminal-emulator -e ");
    setenv("TERMINAL", "st", 1);
    EXPECT_EQ(common::terminalPrefix(), "st -e ");
    unsetenv("TERMINAL");
    setenv("PATH", f.notRunnable.c_str(), 1);
    EXPECT_EQ(common::terminalPrefix(), "xterm -e ");
    // The old path has to be back before the next line, or the shell would not find rm.
    setenv("PATH", path.c_str(), 1);
    std::system(("rm -rf " + f.root).c_str());
}
