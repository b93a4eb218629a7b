// The sysop's monitor of a remote visit: the caller plays on one terminal, the sysop runs
// dh3 --monitor 1 on another in the game directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/remote_visit.h"
#include "tests/support/silent_listener.h"

namespace dh3::e2e {
namespace {

// Each test gets a fresh game directory prepared for a remote visit. The caller runs CallerCommand
// on one pty, and each monitor runs MonitorCommand on its own pty.
class SysopMonitorTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareRemoteGame(game); }

    // Any environment entries given are set only for the monitor's process, as COMSPEC is in the
    // shell test.
    PtyOptions MonitorCommand(std::map<std::string, std::string> environment = {}) {
        PtyOptions options;
        options.command = {ProgramPath("dh3"), "--monitor", "1"};
        options.directory = game.Path();
        options.environment = std::move(environment);
        return options;
    }

    // Waits until the condition holds for the monitor's screen, the caller's output flowing meanwhile.
    ::testing::AssertionResult WaitOnMonitor(PtySession& monitor, PtySession& caller,
                                             const std::function<bool(const VtermScreen&)>& condition,
                                             std::string_view what) {
        return monitor.WaitUntil(
            [&](const VtermScreen& screen) {
                // The caller's pending output is read on every check of the monitor's screen, so
                // the caller's side keeps flowing while only the monitor is watched.
                caller.ReadPending();
                return condition(screen);
            },
            what);
    }
    ::testing::AssertionResult WaitForTextOnMonitor(PtySession& monitor, PtySession& caller,
                                                    std::string text) {
        return WaitOnMonitor(
            monitor, caller, [text](const VtermScreen& screen) { return screen.Contains(text); },
            "\"" + text + "\" on the monitor");
    }
    // The caller at the first key prompt and the monitor attached, showing it with the status line.
    ::testing::AssertionResult Attach(PtySession& monitor, PtySession& caller) {
        return WaitOnMonitor(
            monitor, caller,
            [](const VtermScreen& screen) {
                // Both must hold: the caller's first key prompt mirrored on its row, and a status
                // line starting with the caller's name on row 25.
                return screen.Row(kTerminalNoticePromptRow).starts_with("Press [Any Key] To Continue:") &&
                       screen.Row(25).starts_with("Calamity Jane");
            },
            "the caller's screen and status line on the monitor");
    }

    GameDirectory game;
};

// The minutes the status line shows left (column 70 of row 25: minutes, a colon, seconds).
int StatusMinutes(const VtermScreen& screen) {
    // atoi skips leading blanks and stops at the colon; for example, " 32:" gives 32.
    return std::atoi(screen.Text(70, 25, 4).c_str());
}

TEST_F(SysopMonitorTest, TheMonitorShowsTheVisitAndItsKeysAreTheSysops) {
    PtySession caller(CallerCommand(game));
    ASSERT_TRUE(WaitForKeyPrompt(caller, kTerminalNoticePromptRow));
    struct stat status {};
    // Once the caller is at its first prompt, the node's monitor socket exists as a socket with
    // mode 0600.
    ASSERT_EQ(::lstat((game.Path() / "DH31.MON").c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A snapshot of what the caller has seen, to prove that attaching sends the caller nothing.
    const std::string callerSawBefore = caller.Transcript();

    PtySession monitor(MonitorCommand());
    ASSERT_TRUE(Attach(monitor, caller));
    EXPECT_EQ(monitor.Screen().Row(1), "DH3-Term Not Detected!");
    // The status line's first cell is drawn in colour 15 on AnsiColour(1).
    EXPECT_EQ(monitor.Screen().ColoursAt(1, 25), (CellColours{15, AnsiColour(1)}));
    caller.ReadPending();
    EXPECT_EQ(caller.Transcript(), callerSawBefore);  // the caller notices nothing

    // Up gives the caller two more minutes.
    const int minutes = StatusMinutes(monitor.Screen());
    // ESC [ A is the terminal's Up arrow. The check asks for exactly two minutes more than were
    // read just before.
    monitor.Send("\x1b[A");
    ASSERT_TRUE(WaitOnMonitor(
        monitor, caller,
        [minutes](const VtermScreen& screen) { return StatusMinutes(screen) == minutes + 2; },
        "two more minutes on the status line"));

    // Alt-C: the sysop and the caller chat; ESC ends it.
    monitor.Send(
        "\x1b"
        "c");
    // Alt-C arrives as ESC followed by 'c'; the caller is told that chat has begun.
    ASSERT_TRUE(caller.WaitForText("Chat mode enabled.  ESC exits."));
    monitor.Send("Howdy");
    ASSERT_TRUE(caller.WaitForText("Howdy"));
    caller.Send("hi");
    // The sysop's and the caller's typing land on one line of the monitor.
    ASSERT_TRUE(WaitForTextOnMonitor(monitor, caller, "Howdyhi"));
    monitor.Send("\x1b\x1b");
    ASSERT_TRUE(caller.WaitForText("Chat mode ended!"));

    // Ctrl-] leaves the visit running.
    monitor.Send("\x1d");
    // Ctrl-] is byte 0x1d. The monitor exits with code 0, says the visit goes on and restores its
    // terminal's settings, and the caller's door keeps running.
    ASSERT_TRUE(monitor.WaitForExit());
    EXPECT_EQ(monitor.ExitCode(), 0);
    EXPECT_TRUE(monitor.Screen().Contains("Left node 1; the visit goes on."));
    EXPECT_TRUE(monitor.SettingsRestored());
    caller.ReadPending();
    EXPECT_TRUE(caller.Running());

    // Another monitor attaches; a third is told who watches.
    PtySession again(MonitorCommand());
    // A monitor attaching later draws the caller's current screen, which still shows the end of
    // the chat.
    ASSERT_TRUE(WaitForTextOnMonitor(again, caller, "Chat mode ended!"));
    PtySession third(MonitorCommand());
    // Only one monitor may watch a node: with another one attached, this one exits with code 1 and
    // names the watcher.
    ASSERT_TRUE(third.WaitForExit());
    EXPECT_EQ(third.ExitCode(), 1);
    EXPECT_TRUE(third.Screen().Contains("Node 1 is watched already by ")) << third.Screen().Dump();

    // With no node number, --monitor lists the running visits and exits with code 0; node 1's row
    // carries the caller's name.
    PipeRunResult list = RunWithPipes({ProgramPath("dh3"), "--monitor"}, game.Path(), "");
    ASSERT_TRUE(list.finished);
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_NE(list.output.find("Node  Caller"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("   1  Calamity Jane                             32  "), std::string::npos)
        << list.output;

    // The caller hangs up: the monitor says so, and the socket is gone.
    caller.Signal(SIGHUP);
    // SIGHUP on the caller's side is reported to the monitor as carrier-lost.
    ASSERT_TRUE(caller.WaitForExit());
    ASSERT_TRUE(again.WaitForText("The visit on node 1 has ended (carrier-lost)."));
    // The monitor still shows the door's last screen before it exits with code 0.
    EXPECT_TRUE(again.Screen().Contains("Returning to BBS!"));  // the door's last screen
    ASSERT_TRUE(again.WaitForExit());
    EXPECT_EQ(again.ExitCode(), 0);
    EXPECT_TRUE(again.SettingsRestored());
    // The ended visit removes its socket file.
    EXPECT_FALSE(game.Exists("DH31.MON"));

    // With no socket left, the list reports no visit, and attaching to node 1 fails with exit code
    // 1.
    list = RunWithPipes({ProgramPath("dh3"), "--monitor"}, game.Path(), "");
    EXPECT_EQ(list.output, "No visit is running in this game directory.\n");
    PtySession late(MonitorCommand());
    ASSERT_TRUE(late.WaitForExit());
    EXPECT_EQ(late.ExitCode(), 1);
    EXPECT_TRUE(late.Screen().Contains("No visit is running on node 1 in this game directory."));
}

TEST_F(SysopMonitorTest, ASocketLeftByAKilledVisitDoesNotStopTheNext) {
    {
        PtySession killed(CallerCommand(game));
        ASSERT_TRUE(WaitForKeyPrompt(killed, kTerminalNoticePromptRow));
        // SIGKILL cannot be caught, so the killed door leaves its socket file behind, as the next
        // check confirms.
        killed.Signal(SIGKILL);
        ASSERT_TRUE(killed.WaitForExit());
    }
    ASSERT_TRUE(game.Exists("DH31.MON"));
    // The next visit on the same node must still open its socket and accept a monitor, and log no
    // warning about the stale file.
    PtySession caller(CallerCommand(game));
    ASSERT_TRUE(WaitForKeyPrompt(caller, kTerminalNoticePromptRow));
    PtySession monitor(MonitorCommand());
    ASSERT_TRUE(Attach(monitor, caller));
    EXPECT_EQ(game.Read("DH3.LOG").find("warning"), std::string::npos) << game.Read("DH3.LOG");
}

// Something planted at the node's socket that listens but never takes a connection: the door does
// not wait for it, leaves it where it is and plays without a monitor.
TEST_F(SysopMonitorTest, AListenerThatNeverAnswersIsLeftAloneAndTheVisitPlaysWithoutAMonitor) {
    const std::string socket = (game.Path() / "DH31.MON").string();
    // The planted listener must be up before the door starts, so that the door finds it at
    // DH31.MON.
    testing::SilentListener planted(socket);
    ASSERT_TRUE(planted.Ready());
    struct stat before {};
    // The inode is taken now to prove later that the door neither removed nor replaced the file.
    ASSERT_EQ(::lstat(socket.c_str(), &before), 0);

    PtySession caller(CallerCommand(game));
    ASSERT_TRUE(ReachMainMenu(caller));
    caller.Send("q");
    ASSERT_TRUE(caller.WaitForExit());
    EXPECT_EQ(caller.ExitCode(), 0);
    EXPECT_TRUE(caller.Screen().Contains("Returning To BBS, Please Wait!"));

    struct stat after {};
    ASSERT_EQ(::lstat(socket.c_str(), &after), 0);
    EXPECT_TRUE(S_ISSOCK(after.st_mode));
    // The same inode means the planted socket is still the one in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The log must record why there was no monitor and that the visit still ended with a normal
    // quit.
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(
        log.find("node=1 warning reason=no-monitor detail=\"another program holds DH31.MON and does not "
                 "answer\""),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("node=1 end reason=quit"), std::string::npos) << log;
}

TEST_F(SysopMonitorTest, AltDRunsTheShellOnTheMonitorWhileTheCallerWaits) {
    // A script that prints a line, writes its terminal's name to tty.txt and then waits for one
    // line of input. It is made executable and given to the monitor alone as COMSPEC.
    game.Write("shell",
               "#!/bin/sh\n"
               "echo 'The shell is here.'\n"
               "tty > tty.txt\n"
               "read answer\n"
               "echo \"$answer\" > answer.txt\n");
    const std::string shell = (game.Path() / "shell").string();
    ::chmod(shell.c_str(), 0755);
    PtySession caller(CallerCommand(game));
    ASSERT_TRUE(WaitForKeyPrompt(caller, kTerminalNoticePromptRow));
    PtySession monitor(MonitorCommand({{"COMSPEC", shell}}));
    ASSERT_TRUE(Attach(monitor, caller));

    monitor.Send(
        "\x1b"
        "d");
    // Alt-D tells the caller that the sysop is dropping to the shell; the shell's output appears
    // only on the monitor.
    ASSERT_TRUE(caller.WaitForText("Sysop dropping to Dos, please stand-by...."));
    ASSERT_TRUE(WaitForTextOnMonitor(monitor, caller, "The shell is here."));
    // The caller's key waits for the end of the shell.
    caller.Send(" ");
    auto titleShown = [](const VtermScreen& screen) {
        return screen.Row(TitlePromptRow()).starts_with("Press [Any Key] To Continue:");
    };
    // For 300 ms after the caller's key, the title must not appear, because the visit waits for
    // the shell to end.
    EXPECT_FALSE(caller.WaitUntil(titleShown, "the title", std::chrono::milliseconds(300)));
    // This line answers the script's read, so the shell ends.
    monitor.Send("howdy\r");
    // After the shell, the monitor redraws the visit with its status line, and the caller's
    // earlier key has carried it on to the title.
    ASSERT_TRUE(WaitOnMonitor(
        monitor, caller,
        [&](const VtermScreen& screen) {
            return !screen.Contains("The shell is here.") && screen.Row(25).starts_with("Calamity Jane") &&
                   titleShown(screen);
        },
        "the visit drawn again on the monitor, going on with the caller's key"));
    EXPECT_EQ(game.Read("answer.txt"), "howdy\n");
    // The shell ran on a pseudo-terminal, the monitor's own, and not on the caller's.
    EXPECT_TRUE(game.Read("tty.txt").starts_with("/dev/pts/")) << game.Read("tty.txt");
    ASSERT_TRUE(caller.WaitUntil(titleShown, "the title"));
    // Nothing the shell printed reached the caller.
    EXPECT_EQ(caller.Transcript().find("The shell is here."), std::string::npos);
    EXPECT_TRUE(monitor.Running());
}

TEST_F(SysopMonitorTest, AltFHidesTheDigitsOnTheMonitorAndLeavesTheRestIntact) {
    // FILTERALLOW is added to the node's settings; Alt-F then turns the filter on, marked by F-ON
    // at column 64 of row 25.
    game.Write("DH31.CFG", std::string(kRemoteNodeConfig) + "FILTERALLOW\r\n");
    PtySession caller(CallerCommand(game));
    ASSERT_TRUE(WaitForKeyPrompt(caller, kTerminalNoticePromptRow));
    PtySession monitor(MonitorCommand());
    ASSERT_TRUE(Attach(monitor, caller));
    monitor.Send(
        "\x1b"
        "f");
    ASSERT_TRUE(WaitOnMonitor(
        monitor, caller, [](const VtermScreen& screen) { return screen.Text(64, 25, 4) == "F-ON"; },
        "the filter's marker on the status line"));

    ASSERT_TRUE(NewPlayerToStatusScreen(caller, "Jane"));
    ASSERT_TRUE(WaitOnMonitor(
        monitor, caller,
        [](const VtermScreen& screen) {
            return screen.Row(kStatusPromptRow).starts_with("Press [Any Key] To Continue:");
        },
        "the status screen on the monitor"));
    // The caller sees the numbers; the monitor the same screen with every digit of the text hidden.
    for (int row = 5; row <= 11; ++row) {
        // Rows 5 to 11 of the status screen are compared row by row. For example, a caller's row
        // reading "Gold 1000" must read "Gold ####" on the monitor.
        SCOPED_TRACE(row);
        const std::string shown = caller.Screen().Row(row);
        std::string masked = shown;
        for (char& c : masked) {
            if (c >= '0' && c <= '9') c = '#';
        }
        EXPECT_EQ(monitor.Screen().Row(row), masked);
    }
    // Letters stay as they are, and at column 19 of row 6 the monitor shows a hidden digit where
    // the caller sees a real one.
    EXPECT_EQ(monitor.Screen().Text(4, 6, 4), "Gold");
    EXPECT_EQ(monitor.Screen().Text(19, 6, 1), "#") << monitor.Screen().Dump();
    EXPECT_NE(caller.Screen().Text(19, 6, 1), "#");
    // Row 3 must match the caller's exactly. The hidden digit keeps the colours the caller sees.
    EXPECT_EQ(monitor.Screen().Row(3), caller.Screen().Row(3));
    EXPECT_EQ(monitor.Screen().ColoursAt(19, 6), caller.Screen().ColoursAt(19, 6));
}

TEST_F(SysopMonitorTest, AnIdleCallerIsWarnedAndLoggedOffAfterInactiveMinutes) {
    // INACTIVE 2 allows two idle minutes, and the clock rate of 60 set below makes them pass in
    // two real seconds.
    game.Write("DH31.CFG", std::string(kRemoteNodeConfig) + "INACTIVE 2\r\n");
    PtyOptions options = CallerCommand(game);
    // Sixty times as fast: the two minutes take two seconds.
    options.environment["DH3_CLOCK_RATE"] = "60";
    PtySession caller(options);
    ASSERT_TRUE(WaitForKeyPrompt(caller, kTerminalNoticePromptRow));
    // With no key pressed, the caller is first warned and then sent back to the BBS.
    ASSERT_TRUE(caller.WaitForText("Wake up, partner!  Press a key soon or you ride back to the BBS."));
    ASSERT_TRUE(caller.WaitForText("You dozed off in the saddle.  Back to the BBS you go!"));
    ASSERT_TRUE(caller.WaitForExit());
    EXPECT_EQ(caller.ExitCode(), 0);
    // Being logged off for idleness ends with exit code 0, a hang-up line for the caller in
    // HANG.TXT, and reason=inactive in the log.
    EXPECT_NE(game.Read("HANG.TXT").find("Calamity Jane Hung Up On "), std::string::npos);
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("node=1 end reason=inactive"), std::string::npos) << log;
}

}  // namespace
}  // namespace dh3::e2e
