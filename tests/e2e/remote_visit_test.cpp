// A remote visit as a Linux BBS runs the door: the caller on standard input and output (a
// pseudo-terminal here, as BBS packages give their stdio doors, or plain pipes), the caller's
// name and time from DOOR.SYS.

#include "tests/e2e/remote_visit.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <regex>
#include <thread>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/pty_session.h"

namespace dh3::e2e {
namespace {

class RemoteVisitTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareRemoteGame(game); }

    PtyOptions Caller() { return CallerCommand(game); }

    GameDirectory game;
};

TEST_F(RemoteVisitTest, ACallerFromDoorSysPlaysInColourAndQuits) {
    PtySession door(Caller());
    ASSERT_TRUE(ReachMainMenu(door));
    door.Send("q");
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);

    const std::string& sent = door.Transcript();
    // The default colours, then the handshake byte, then the notice in light red on a screen
    // cleared with the cursor at home, as every terminal needs it.
    EXPECT_EQ(sent.rfind("\x1b[0;37m\x1b[40m\x10\x1b[2J\x1b[H\x1b[1;31mDH3-Term Not Detected!\r\n", 0), 0u)
        << sent.substr(0, 40);
    EXPECT_NE(sent.find("Returning To BBS, Please Wait!"), std::string::npos);
    // The caller's name from the drop file is the player's.
    PlayerFields player = DecodePlayer(game.Read("DH3USER.DAT"));
    EXPECT_EQ(player.userName, "Calamity Jane");
    EXPECT_EQ(player.alias, "Jane");
    EXPECT_NE(game.Read("DH3.LOG").find("start caller=\"Calamity Jane\" time=30 baud=38400 port=1 ansi=yes "
                                        "local=no security=50 dropfile=GAP"),
              std::string::npos);
    EXPECT_NE(game.Read("DH3.LOG").find("end reason=quit"), std::string::npos);
}

// The node configuration and drop file shipped in data/: a sysop who runs "dh3 1" in the game
// directory is the caller Dusty Trails on his own terminal.
TEST_F(RemoteVisitTest, TheShippedConfigurationMakesTheTerminalTheCaller) {
    std::filesystem::remove(game.Path() / "DOOR.SYS");
    game.CopyShipped("DH31.CFG");
    game.CopyShipped("door.sys");
    PtySession door(Caller());
    ASSERT_TRUE(ReachMainMenu(door));
    door.Send("q");
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_EQ(DecodePlayer(game.Read("DH3USER.DAT")).userName, "Dusty Trails");
    EXPECT_NE(game.Read("DH3.LOG").find("start caller=\"Dusty Trails\" time=60 baud=38400 port=1 ansi=yes "
                                        "local=no security=10 dropfile=GAP"),
              std::string::npos)
        << game.Read("DH3.LOG");
}

TEST_F(RemoteVisitTest, TheCompanionTerminalGetsScreenCodesInsteadOfFiles) {
    game.Write("MAIN.ANS", "\x1b[1;32mMENU PICTURE\r\n");
    PtySession door(Caller());
    ASSERT_TRUE(door.WaitUntil(
        [&](const VtermScreen&) { return door.Transcript().find('\x10') != std::string::npos; },
        "the handshake"));
    door.Send("\x11");  // the companion terminal answers
    ASSERT_TRUE(door.WaitForText("DH3-Term DETECTED!"));
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow - 2));  // a notice of one line
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    door.Send(" n");
    ASSERT_TRUE(door.WaitForText("alias"));
    door.Send("Jane\ry");
    ASSERT_TRUE(door.WaitForText("Your Current Status"));
    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("(?=Help)"));
    door.Send("q");
    ASSERT_TRUE(door.WaitForExit());
    const std::string& sent = door.Transcript();
    std::size_t handshake = sent.find('\x10');
    EXPECT_NE(sent.find('\x10', handshake + 1), std::string::npos);  // the second 16 confirms it
    EXPECT_NE(sent.find("\x11\x14"
                        "C"),
              std::string::npos);                             // the main menu's code
    EXPECT_EQ(sent.find("MENU PICTURE"), std::string::npos);  // not the file
}

TEST_F(RemoteVisitTest, ACallerWithoutAnsiGetsOnlyTheRefusal) {
    game.Write("DOOR.SYS", DoorSys({.graphics = "NG"}));
    PtySession door(Caller());
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_EQ(door.Transcript(), "\x0c\r\nSorry, you must have ansi to play Dustharrow ]I[.\r\n\r\n");
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
    EXPECT_FALSE(game.Exists("HANG.TXT"));
}

TEST_F(RemoteVisitTest, AMissingConfigurationOrDropFileIsToldOnStandardError) {
    struct Case {
        const char* remove;
        const char* message;
    };
    for (const Case& c :
         {Case{"DH31.CFG", "Unable To Open DH31.CFG!"}, Case{"DOOR.SYS", "Error Accessing door.sys!"}}) {
        SCOPED_TRACE(c.remove);
        std::filesystem::remove(game.Path() / c.remove);
        PipeRunResult run = RunDoorWithPipes(game, {"1"}, "");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");  // nothing reaches the caller
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        game.Write("DH31.CFG", kRemoteNodeConfig);
        game.Write("DOOR.SYS", DoorSys());
    }
}

const std::regex kHangUpLine = HangUpLinePattern("Calamity Jane");

TEST_F(RemoteVisitTest, TheEndOfInputAtTheMenuIsAHangUp) {
    // Keys typed ahead are taken by the title file's display; without one, none is lost.
    std::filesystem::remove(game.Path() / "DH3.ANS");
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    // One byte for the handshake's answer, then a caller who reaches the menu, takes the gold
    // there (never saved) and is gone.
    const std::string keys = std::string("x") + "  " + "n" + "Jane\r" + "y" + " " + "g";
    auto started = std::chrono::steady_clock::now();
    PipeRunResult run = RunDoorWithPipes(game, {"1"}, keys);
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("(?=Help)"), std::string::npos) << run.output;
    EXPECT_LT(took, std::chrono::seconds(8));  // ended by the hang-up, not by a deadline
    EXPECT_TRUE(std::regex_match(game.Read("HANG.TXT"), kHangUpLine)) << game.Read("HANG.TXT");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), mapBefore);  // the map of an interrupted visit is not written
    EXPECT_NE(game.Read("DH3.LOG").find("end reason=carrier-lost"), std::string::npos);
}

TEST_F(RemoteVisitTest, AHangUpSignalAtTheMenuEndsTheDoor) {
    PtySession door(Caller());
    ASSERT_TRUE(ReachMainMenu(door));
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    door.Signal(SIGHUP);
    ASSERT_TRUE(door.WaitForExit(std::chrono::seconds(3)));
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(std::regex_match(game.Read("HANG.TXT"), kHangUpLine)) << game.Read("HANG.TXT");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), mapBefore);
}

TEST_F(RemoteVisitTest, AHangUpSignalEndsTheDoorEvenWhenTheCallerNeverReads) {
    // A map picture far larger than any pipe holds: the door is stuck sending it to a caller who
    // does not read.
    std::string picture;
    while (picture.size() < (4 << 20)) picture += "\x1b[1;32mA map picture line for nobody to read.\r\n";
    game.Write("MAP.ANS", picture);
    std::filesystem::remove(game.Path() / "DH3.ANS");     // its display would take keys typed ahead
    const PtyOptions command = DoorCommand(game, {"1"});  // with its fixed seed: no encounter on the way
    PipedProgram door(command.command, game.Path(), command.environment);
    // The handshake's answer, a new caller's way to the main menu, and the map.
    door.Type(std::string("x") + "  " + "n" + "Jane\r" + "y" + " " + "m");
    // A pipe is full when its pages are, a few bytes short of its size.
    const int full = door.OutputCapacity() - 4096;
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (door.UnreadOutput() < full && std::chrono::steady_clock::now() < until) ::poll(nullptr, 0, 20);
    ASSERT_GE(door.UnreadOutput(), full) << "the door never filled the pipe";

    door.Signal(SIGHUP);
    ASSERT_TRUE(door.WaitForExit(std::chrono::seconds(3), false)) << door.Errors();
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(std::regex_match(game.Read("HANG.TXT"), kHangUpLine)) << game.Read("HANG.TXT");
    EXPECT_NE(game.Read("DH3.LOG").find("end reason=carrier-lost"), std::string::npos);
}

}  // namespace
}  // namespace dh3::e2e
