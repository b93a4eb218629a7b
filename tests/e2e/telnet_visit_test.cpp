// A visit as Synchronet, Mystic and ENiGMA½ prefer to run a native door: DOOR32.SYS names the
// caller's telnet socket, which the door inherits; the test is the caller's telnet client.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/remote_visit.h"

namespace dh3::e2e {
namespace {

using testing::TelnetNegotiation;
using testing::TelnetPeer;

constexpr int kSocketFd = 7;

const char* const kDoor32NodeConfig =
    "BBSTYPE DOOR32\r\n"
    "BBSFILE DOOR32.SYS\r\n"  // the BBS wrote door32.sys
    "STATUS ON\r\n"
    "MAXTIME 30\r\n";

// As Synchronet for Linux writes it for a native door: LF line ends, the socket's descriptor.
const char* const kDoor32Sys =
    "2\n7\n38400\nSynchronet BBS for Linux Version 3.21\n5\nCalamity Jane\nJane\n50\n45\n1\n3\n";

// The main menu's picture holds 0xFF, a CP437 character that telnet must send doubled.
const std::string kMenuPicture =
    "\x1b[1;32mMENU\xff"
    "PICTURE\xff\xff\r\n";

class TelnetVisitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareLocalGame(game);
        game.Write("DH31.CFG", kDoor32NodeConfig);
        game.Write("door32.sys", kDoor32Sys);
        game.Write("MAIN.ANS", kMenuPicture);
    }

    PtyOptions Caller() {
        PtyOptions options = DoorCommand(game, {"1"});
        options.callerTerminal = true;
        options.telnetSocketFd = kSocketFd;
        return options;
    }

    // The door's offers, then the answers of a terminal that agrees to all and is 80 x 25.
    static ::testing::AssertionResult Negotiate(PtySession& door) {
        auto found = door.WaitUntil(
            [&](const VtermScreen&) { return door.Telnet().Negotiated(testing::kDo, testing::kOptionNaws); },
            "the door asking for the window size");
        if (!found) return found;
        door.SendRaw(TelnetPeer::Negotiate(testing::kDo, testing::kOptionEcho) +
                     TelnetPeer::Negotiate(testing::kDo, testing::kOptionSga) +
                     TelnetPeer::Negotiate(testing::kDo, testing::kOptionBinary) +
                     TelnetPeer::Negotiate(testing::kWill, testing::kOptionBinary) +
                     TelnetPeer::Negotiate(testing::kWill, testing::kOptionNaws) +
                     TelnetPeer::WindowSize(80, 25));
        return ::testing::AssertionSuccess();
    }

    GameDirectory game;
};

TEST_F(TelnetVisitTest, ACallerOnTheSocketPlaysAndQuits) {
    PtySession door(Caller());
    ASSERT_TRUE(Negotiate(door));
    // Enter as a telnet client sends it in binary mode (CR NUL); CR LF is tried below.
    ASSERT_TRUE(ReachMainMenu(door, std::string("\r\0", 2)));
    door.Send("q");
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);

    // The screens arrived as data, 0xFF doubled on the wire; nothing else of telnet but the offers.
    const std::string& shown = door.Transcript();
    EXPECT_NE(shown.find("Returning To BBS, Please Wait!"), std::string::npos);
    EXPECT_NE(shown.find("MENU\xff"
                         "PICTURE\xff\xff"),
              std::string::npos);
    EXPECT_NE(door.TelnetWire().find("MENU\xff\xff"
                                     "PICTURE\xff\xff\xff\xff"),
              std::string::npos);
    EXPECT_EQ(door.Telnet().strays, "");
    const TelnetNegotiation offered[] = {{testing::kWill, testing::kOptionEcho},
                                         {testing::kWill, testing::kOptionSga},
                                         {testing::kWill, testing::kOptionBinary},
                                         {testing::kDo, testing::kOptionBinary},
                                         {testing::kDo, testing::kOptionNaws}};
    for (const TelnetNegotiation& sent : door.Telnet().negotiations) {
        EXPECT_NE(std::find(std::begin(offered), std::end(offered), sent), std::end(offered))
            << int(sent.verb) << " " << int(sent.option);
    }
    EXPECT_EQ(door.TerminalOutput(), "");  // standard input and output stay the BBS's

    EXPECT_EQ(DecodePlayer(game.Read("DH3USER.DAT")).alias, "Jane");
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("node=1 start caller=\"Calamity Jane\" time=30 baud=38400"), std::string::npos) << log;
    EXPECT_NE(log.find("dropfile=DOOR32 line=telnet\n"), std::string::npos) << log;
    EXPECT_NE(log.find("end reason=quit"), std::string::npos) << log;
    EXPECT_FALSE(game.Exists("HANG.TXT"));
}

TEST_F(TelnetVisitTest, TheCallerClosingTheConnectionIsAHangUp) {
    PtySession door(Caller());
    ASSERT_TRUE(Negotiate(door));
    ASSERT_TRUE(ReachMainMenu(door, "\r\n"));
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    door.CloseCallerConnection();
    ASSERT_TRUE(door.WaitForExit(std::chrono::seconds(3)));
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(std::regex_match(game.Read("HANG.TXT"), HangUpLinePattern("Calamity Jane")))
        << game.Read("HANG.TXT");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), mapBefore);
    EXPECT_NE(game.Read("DH3.LOG").find("end reason=carrier-lost"), std::string::npos);
}

TEST_F(TelnetVisitTest, ASocketTheDoorDidNotGetLeavesTheCallerOnStandardInputAndOutput) {
    // The drop file names descriptor 9; the door got the socket as 7, and a terminal as standard
    // input and output, as a BBS that runs its doors on standard input and output.
    game.Write("door32.sys", "2\n9\n38400\nSynchronet\n5\nCalamity Jane\nJane\n50\n45\n1\n3\n");
    PtySession door(Caller());
    ASSERT_TRUE(door.WaitUntil(
        [&](const VtermScreen&) { return door.TerminalOutput().find("Not Detected!") != std::string::npos; },
        "the caller's first screen on the terminal"));
    EXPECT_EQ(door.TelnetWire(), "");
    EXPECT_NE(
        game.Read("DH3.LOG").find("warning reason=no-socket detail=\"descriptor 9 is no connected socket"),
        std::string::npos)
        << game.Read("DH3.LOG");
}

}  // namespace
}  // namespace dh3::e2e
