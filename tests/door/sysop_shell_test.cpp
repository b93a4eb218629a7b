// The sysop's shell, started with Alt-D on the local keyboard. These tests run without a terminal
// for the sysop, as a door under a BBS does: the shell then gets neither the caller's keys nor
// the caller's line.

#include "door/sysop_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "door/door_session.h"
#include "door/terminal_input.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/shell_command.h"
#include "platform/signals.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

const std::string kAltD("\0\x20", 2);
const std::string kStandBy = "\r\nSysop dropping to Dos, please stand-by....\r\n";

// Sets an environment variable (or removes it, for nullopt) and puts it back afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The door's signal handling for one test (a hang-up ends the visit, SIGPIPE is ignored), then
// the test program's again.
class DoorSignals {
  public:
    DoorSignals() {
        for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], nullptr, &saved_[i]);
        InstallSignalHandlers();
    }
    ~DoorSignals() {
        for (int i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
        // A hang-up leaves its wake-up byte behind; the next test starts without it.
        char byte;
        while (TerminationWakeFd() >= 0 && ::read(TerminationWakeFd(), &byte, 1) == 1) {
        }
    }

  private:
    static constexpr int kCount = 5;
    static constexpr int kSignals[kCount] = {SIGHUP, SIGTERM, SIGINT, SIGWINCH, SIGPIPE};
    struct sigaction saved_[kCount] {};
};

class SysopShellTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        Console().Screen.SetWindow(1, 1, 80, 24);
    }

    // A command interpreter that is a shell script in the game directory.
    std::string Script(const std::string& name, const std::string& body) {
        WriteFile(name, "#!/bin/sh\n" + body);
        std::string path = (directory / name).string();
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // Alt-D, then the game's next key once the shell is over.
    testing::ScriptedLine& DropToShell() {
        testing::ScriptedLine& line = StartRemote();
        TypeLocal(kAltD);
        line.TypeAt(5000, "z");
        return line;
    }
};

// The signals that a process ignores, from the SigIgn line of its status.
std::uint64_t IgnoredSignals(const std::string& status) {
    std::size_t at = status.find("SigIgn:");
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + 7), nullptr, 16);
}
constexpr std::uint64_t Bit(int signal) {
    return 1ull << (signal - 1);
}

TEST_F(SysopShellTest, TheCommandInterpreterRunsAndTheVisitGoesOn) {
    DoorSignals signals;
    // What the shell has for input and output, and its status with the signals it ignores.
    ScopedVariable comspec("COMSPEC", Script("shell",
                                             "input=$(readlink /proc/$$/fd/0)\n"
                                             "output=$(readlink /proc/$$/fd/1)\n"
                                             "echo \"$input $output\" > shell.txt\n"
                                             "cat /proc/$$/status > status.txt\n"));
    testing::ScriptedLine& line = DropToShell();
    EXPECT_EQ(DoorReadKey(), 'z');

    EXPECT_EQ(ReadFile("shell.txt"), "/dev/null /dev/null\n");
    // Pipes, Ctrl-C and Ctrl-\ work in the shell even though the door ignores them.
    EXPECT_EQ(IgnoredSignals(ReadFile("status.txt")) & (Bit(SIGPIPE) | Bit(SIGINT) | Bit(SIGQUIT)), 0u);
    EXPECT_EQ(line.sent, kStandBy);
    // The caller's line stays open through the shell.
    EXPECT_FALSE(line.closed);
    EXPECT_FALSE(line.opened);
    EXPECT_FALSE(Door().ShellReopen);
}

TEST_F(SysopShellTest, AShellThatCannotStartReturnsAtOnce) {
    WriteFile("not-a-program", "echo never\n");  // not executable
    for (const std::string& name :
         {(directory / "missing").string(), (directory / "not-a-program").string()}) {
        SCOPED_TRACE(name);
        ScopedVariable comspec("COMSPEC", name);
        ResetDoorAndConsole();
        const std::int64_t start = clock.MonotonicMs();
        testing::ScriptedLine& line = StartRemote();
        TypeLocal(kAltD, start);
        line.TypeAt(start + 5000, "z");
        EXPECT_EQ(DoorReadKey(), 'z');
        EXPECT_EQ(line.sent, kStandBy);
    }
}

TEST_F(SysopShellTest, ACallerWhoHangsUpDuringTheShellIsLogged) {
    DoorSignals signals;
    ScopedVariable comspec("COMSPEC", Script("shell", "kill -HUP $PPID\n"));
    Door().FirstName = "Nedro";
    Door().LastName = "Quillby";
    DropToShell();
    EXPECT_THROW(DoorReadKey(), ProgramExit);
    EXPECT_NE(ReadFile("HANG.TXT").find("Nedro Quillby Hung Up On "), std::string::npos);
    EXPECT_EQ(Door().Ending, EndReason::kCarrierLost);
}

TEST(CommandInterpreter, ComspecThenShellThenTheSystemShell) {
    struct Case {
        std::optional<std::string> comspec, shell;
        std::string expected;
    };
    const Case cases[] = {
        {"/opt/tools/cmd", "/bin/bash", "/opt/tools/cmd"},
        {std::nullopt, "/bin/bash", "/bin/bash"},
        {"", "/bin/bash", "/bin/bash"},
        {std::nullopt, "", "/bin/sh"},
        {std::nullopt, std::nullopt, "/bin/sh"},
    };
    for (const Case& c : cases) {
        ScopedVariable comspec("COMSPEC", c.comspec);
        ScopedVariable shell("SHELL", c.shell);
        EXPECT_EQ(CommandInterpreter(), c.expected);
    }
}

}  // namespace
}  // namespace dh3
