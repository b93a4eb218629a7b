// dh3's command line: the help window, a node after a switch, no argument at all, and the
// refusal to start without a node configuration, at the sysop's terminal and without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"

namespace dh3::e2e {
namespace {

struct HelpCase {
    std::vector<std::string> arguments;
    const char* configuration;  // the one the switch reads
    const char* name;
};
// Names the case in GoogleTest's messages.
void PrintTo(const HelpCase& value, std::ostream* out) {
    *out << value.name;
}

class CommandLineHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(CommandLineHelpTest, ShowsTheSwitchesInABlueWindowAndEnds) {
    GameDirectory game;
    game.Write(GetParam().configuration, kNodeConfig);
    PtySession door(DoorCommand(game, GetParam().arguments));
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);

    const VtermScreen& screen = door.Screen();
    // The window fills rows 1 to 23 with a frame of the character 7, white on blue.
    EXPECT_EQ(screen.CharacterAt(1, 1) + screen.CharacterAt(80, 1) + screen.CharacterAt(1, 23), "•••")
        << screen.Dump();
    EXPECT_EQ(screen.ColoursAt(40, 12), (CellColours{AnsiColour(15), AnsiColour(1)}));
    struct Line {
        int row;
        std::string text;
    };
    for (const Line& line : {Line{7, "/L Local Mode"}, Line{8, "/S Sysop Fast-Logon"}}) {
        const int column = 40 - static_cast<int>(line.text.size()) / 2;
        EXPECT_EQ(screen.Text(column, line.row, static_cast<int>(line.text.size())), line.text)
            << screen.Dump();
        EXPECT_EQ(screen.ColoursAt(column, line.row), (CellColours{AnsiColour(10), AnsiColour(1)}));
    }
    EXPECT_TRUE(door.SettingsRestored());
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
}

INSTANTIATE_TEST_SUITE_P(BothSpellingsAndANode, CommandLineHelpTest,
                         ::testing::Values(HelpCase{{"?"}, "DH31.CFG", "Question"},
                                           HelpCase{{"/?"}, "DH31.CFG", "SlashQuestion"},
                                           HelpCase{{"?", "2"}, "DH32.CFG", "QuestionNode2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sysop fast-logon reads the configuration of the node given after it, and logs that node.
TEST(SysopFastLogonTest, ANodeAfterTheSwitchChoosesItsConfiguration) {
    GameDirectory game;
    PrepareLocalGame(game);  // node 1 names the sysop Sam Houston
    game.Write("DH32.CFG", "BBSTYPE GAP\r\nSTATUS ON\r\nSYSOPFIRST ANNIE\r\nSYSOPLAST OAKLEY\r\n");
    PtySession door(DoorCommand(game, {"/S", "2"}));
    // The status line, drawn when the door first waits for a key, names node 2's sysop.
    ASSERT_TRUE(
        door.WaitUntil([](const VtermScreen& screen) { return screen.Row(25).starts_with("Annie Oakley"); },
                       "the status line of node 2's sysop"));
    door.Signal(SIGTERM);
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_NE(game.Read("DH3.LOG").find("node=2 start caller=\"Annie Oakley\""), std::string::npos)
        << game.Read("DH3.LOG");
}

TEST(NoArgumentTest, TellsHowToCallTheDoorAndEndsWithZero) {
    GameDirectory game;
    PrepareLocalGame(game);
    PipeRunResult run = RunWithPipes({ProgramPath("dh3")}, game.Path(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");  // standard output may be a caller's line
    EXPECT_TRUE(run.errors.starts_with("usage: dh3 <node> [--connect HOST:PORT]\n")) << run.errors;
    for (const char* line : {"dh3 /L [node] | /S [node] | /M [node] | ? [node]", "dh3 --monitor [node]",
                             "dh3 --help | -h | --version"})
        EXPECT_NE(run.errors.find(line), std::string::npos) << run.errors;
    EXPECT_FALSE(game.Exists("DH3.LOG"));
}

TEST(MissingConfigurationTest, TheSysopReadsWhyTheDoorEndedOnHisScreen) {
    GameDirectory game;
    PtySession door(DoorCommand(game, {"/L"}));
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(door.Screen().Contains("Unable To Open DH31.CFG!")) << door.Screen().Dump();
    EXPECT_TRUE(door.SettingsRestored());
}

TEST(MissingConfigurationTest, WithoutATerminalTheMessageGoesToStandardError) {
    GameDirectory game;
    PipeRunResult run = RunDoorWithPipes(game, {"/L"}, "Proper\rCased\r");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Unable To Open DH31.CFG!"), std::string::npos)
        << "standard error: " << run.errors;
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
}

}  // namespace
}  // namespace dh3::e2e
