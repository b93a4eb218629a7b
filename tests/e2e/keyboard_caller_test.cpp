// A drop file that puts the caller at the BBS's own keyboard (a rate of 0): on a terminal the
// visit is local there, with the caller's name from the drop file; without one it cannot be played
// and the door says so at once.

#include <gtest/gtest.h>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/pty_session.h"

namespace dh3::e2e {
namespace {

const char* const kNodeConfig =
    "BBSTYPE GAP\r\n"
    "BBSFILE DOOR.SYS\r\n"
    "STATUS ON\r\n"
    "MAXTIME 30\r\n";

// DOOR.SYS for the sysop at the BBS's keyboard: port COM0:, rate 0.
const char* const kLocalDoorSys =
    "COM0:\r\n0\r\n8\r\n1\r\n0\r\nY\r\nY\r\nY\r\nY\r\nNedro Quillby\r\nKestrelle\r\n555-0100\r\n555-0100\r\n"
    "XYZZY\r\n255\r\n12\r\n05/01/26\r\n2700\r\n45\r\nGR\r\n24\r\nY\r\n";

class KeyboardCallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareLocalGame(game);
        game.Write("DH31.CFG", kNodeConfig);
        game.Write("DOOR.SYS", kLocalDoorSys);
    }

    GameDirectory game;
};

TEST_F(KeyboardCallerTest, OnATerminalTheVisitIsLocalThere) {
    PtySession door(DoorCommand(game, {"1"}));
    ASSERT_TRUE(NewPlayerToStatusScreen(door, "Ned"));
    // The sysop's screen with its status line: the caller's name from the drop file, MAXTIME's time.
    EXPECT_TRUE(door.Screen().Row(25).starts_with("Nedro Quillby")) << door.Screen().Dump();
    EXPECT_NE(door.Screen().Row(25).find("29:"), std::string::npos) << door.Screen().Row(25);
    ASSERT_TRUE(LeaveThroughMainMenu(door));
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(door.SettingsRestored());

    PlayerFields player = DecodePlayer(game.Read("DH3USER.DAT"));
    EXPECT_EQ(player.userName, "Nedro Quillby");
    EXPECT_EQ(player.alias, "Ned");
    EXPECT_NE(game.Read("DH3.LOG").find("start caller=\"Nedro Quillby\" time=30 baud=0"), std::string::npos);
    EXPECT_NE(game.Read("DH3.LOG").find("local=yes security=255 dropfile=none line=local\n"),
              std::string::npos)
        << game.Read("DH3.LOG");
}

TEST_F(KeyboardCallerTest, WithoutATerminalTheDoorSaysSoAndEnds) {
    PipeRunResult run = RunWithPipes(DoorCommand(game, {"1"}).command, game.Path(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "The drop file puts the caller at this computer's keyboard, but standard input and\n"
              "output are no terminal to play on: the visit ends.\n");
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find(" node=1 error reason=no-terminal detail=\"Inappropriate ioctl for device\""),
              std::string::npos)
        << log;
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
}

}  // namespace
}  // namespace dh3::e2e
