// A visit as ENiGMA½ runs a door in its socket mode: the BBS listens on a port of 127.0.0.1 and
// starts "dh3 <node> --connect 127.0.0.1:<port>"; the door connects there, and the BBS passes the
// caller's bytes both ways as they are (it speaks telnet with the caller itself). The test is the
// BBS's end of that connection.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/remote_visit.h"
#include "tests/e2e/vterm_screen.h"
#include "tests/support/loopback_listener.h"

namespace dh3::e2e {
namespace {

using testing::LoopbackListener;

const char* const kDoor32NodeConfig =
    "BBSTYPE DOOR32\r\n"
    "BBSFILE DOOR32.SYS\r\n"
    "STATUS ON\r\n"
    "MAXTIME 30\r\n";

// As ENiGMA½ writes it for a door in socket mode: no socket handle, the caller on node 1.
const char* const kDoor32Sys = "2\n-1\n38400\nENiGMA 1/2 v0.0.14\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n";

// The main menu's picture holds 0xFF, a CP437 character that must reach the BBS as it is.
const std::string kMenuPicture =
    "\x1b[1;32mMENU\xff"
    "PICTURE\xff\xff\r\n";

class ConnectVisitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareLocalGame(game);
        game.Write("DH31.CFG", kDoor32NodeConfig);
        game.Write("DOOR32.SYS", kDoor32Sys);
        game.Write("MAIN.ANS", kMenuPicture);
        ASSERT_GE(bbs.Fd(), 0);
    }

    // The door for the node, told to connect to the test's port; its terminal is the sysop's.
    PtyOptions Door(const std::string& node) {
        PtyOptions options = DoorCommand(game, {node, "--connect", bbs.Target()});
        options.callerTerminal = true;
        options.connectListenerFd = bbs.Fd();
        return options;
    }

    // The bottom row of the sysop's screen: what the door showed on its terminal.
    static std::string SysopStatusLine(const PtySession& door) {
        VtermScreen screen(25, 80);
        screen.Feed(door.TerminalOutput());
        return screen.Row(25);
    }

    GameDirectory game;
    LoopbackListener bbs;
};

TEST_F(ConnectVisitTest, ACallerOnTheConnectionPlaysAndQuits) {
    PtySession door(Door("1"));
    ASSERT_TRUE(ReachMainMenu(door, "\r\n"));  // Enter as the BBS passes on a telnet client's CR LF
    ASSERT_TRUE(door.CallerConnected());
    door.Send("q");
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);

    // Plain bytes: 0xFF as it stands, and no telnet negotiation (IAC WILL, IAC DO) from the door.
    const std::string& sent = door.Transcript();
    EXPECT_NE(sent.find("Returning To BBS, Please Wait!"), std::string::npos);
    EXPECT_NE(sent.find("MENU\xff"
                        "PICTURE\xff\xff\r"),
              std::string::npos);
    EXPECT_EQ(sent.find("\xff\xff\xff"), std::string::npos);
    EXPECT_EQ(sent.find("\xff\xfb"), std::string::npos);
    EXPECT_EQ(sent.find("\xff\xfd"), std::string::npos);

    EXPECT_EQ(DecodePlayer(game.Read("DH3USER.DAT")).alias, "Jane");
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("node=1 start caller=\"Calamity Jane\" time=30 baud=38400"), std::string::npos) << log;
    EXPECT_NE(log.find("dropfile=DOOR32 line=connect\n"), std::string::npos) << log;
    EXPECT_NE(log.find("node=1 end reason=quit"), std::string::npos) << log;
    EXPECT_FALSE(game.Exists("HANG.TXT"));
}

// DOOR.SYS names no node the door reads: the sysop's status line and DH3.LOG name the node the
// door was started for.
TEST_F(ConnectVisitTest, TheBbsClosingTheConnectionIsAHangUp) {
    game.Write("DH32.CFG", kRemoteNodeConfig);
    game.Write("DOOR.SYS", DoorSys());
    PtySession door(Door("2"));
    ASSERT_TRUE(ReachMainMenu(door));
    ASSERT_TRUE(door.WaitUntil(
        [&](const VtermScreen&) {
            return SysopStatusLine(door).find("Dustharrow ]I[ v.12 Beta - Node 2") != std::string::npos;
        },
        "node 2 on the sysop's status line"))
        << SysopStatusLine(door);
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    door.CloseCallerConnection();
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(std::regex_match(game.Read("HANG.TXT"), HangUpLinePattern("Calamity Jane")))
        << game.Read("HANG.TXT");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), mapBefore);
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("node=2 start caller=\"Calamity Jane\""), std::string::npos) << log;
    EXPECT_NE(log.find("node=2 end reason=carrier-lost"), std::string::npos) << log;
}

TEST_F(ConnectVisitTest, NothingListeningAtThePortIsAHangUpBeforeTheVisit) {
    const std::string target = "127.0.0.1:" + std::to_string(testing::UnusedLoopbackPort());
    PipeRunResult run = RunDoorWithPipes(game, {"1", "--connect", target}, "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("No connection to the BBS at " + target + ": Connection refused"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(std::regex_match(game.Read("HANG.TXT"), HangUpLinePattern("Calamity Jane")))
        << game.Read("HANG.TXT");
    EXPECT_TRUE(std::regex_match(game.Read("DH3.LOG"),
                                 std::regex("[-0-9]+ [:0-9]+ node=1 error reason=connect-failed detail=\"" +
                                            target + ": Connection refused\"\n")))
        << game.Read("DH3.LOG");
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
}

TEST_F(ConnectVisitTest, AHangUpEndsTheWaitForAnAnswer) {
    testing::SilentLoopbackListener silent;
    ASSERT_TRUE(silent.Ready());
    PtySession door(DoorCommand(game, {"1", "--connect", silent.Target()}));
    // The door clears its terminal for the sysop just before it connects.
    ASSERT_TRUE(door.WaitUntil(
        [&](const VtermScreen&) { return door.Transcript().find("\x1b[2J") != std::string::npos; },
        "the sysop's screen cleared"));
    door.Signal(SIGHUP);
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    // Not the end of the wait's limit: the signal ended it.
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("error reason=connect-failed detail=\"" + silent.Target() +
                       ": told to end (Hangup) while connecting\""),
              std::string::npos)
        << log;
    EXPECT_TRUE(game.Exists("HANG.TXT"));
}

TEST_F(ConnectVisitTest, AnAddressTheNodeDoesNotAllowIsRefused) {
    struct Case {
        const char* allowed;  // the node configuration's CONNECTALLOW line
        const char* target;
    };
    const Case cases[] = {{"", "192.0.2.7:2323"}, {"CONNECTALLOW 192.0.2.8\r\n", "192.0.2.7:2323"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed);
        game.Write("DH31.CFG", std::string(kDoor32NodeConfig) + c.allowed);
        std::filesystem::remove(game.Path() / "DH3.LOG");
        PipeRunResult run = RunDoorWithPipes(game, {"1", "--connect", c.target}, "");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        const std::string refusal =
            "--connect " + std::string(c.target) +
            " is not this computer's own address, and no CONNECTALLOW line of DH31.CFG "
            "allows it";
        EXPECT_EQ(run.errors, refusal + "\n");
        EXPECT_EQ(run.output, "");
        const std::string log = game.Read("DH3.LOG");
        EXPECT_NE(log.find("node=1 error reason=connect-not-allowed detail=\"" + refusal + "\"\n"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(game.Exists("HANG.TXT"));  // no connection was tried
    }
}

}  // namespace
}  // namespace dh3::e2e
