// dh3's own command-line help and its refusal to start without a node configuration, at the
// sysop's terminal and without one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"

namespace dh3::e2e {
namespace {

struct HelpCase {
    const char* argument;
    const char* configuration;  // "DH3" + the argument + ".CFG"
};
// Names the case in GoogleTest's messages.
void PrintTo(const HelpCase& value, std::ostream* out) {
    *out << value.argument;
}

class CommandLineHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(CommandLineHelpTest, ShowsTheSwitchesInABlueWindowAndEnds) {
    GameDirectory game;
    game.Write(GetParam().configuration, kNodeConfig);
    PtySession door(DoorCommand(game, {GetParam().argument}));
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

INSTANTIATE_TEST_SUITE_P(BothSpellings, CommandLineHelpTest,
                         ::testing::Values(HelpCase{"?", "DH3?.CFG"}, HelpCase{"/?", "DH3/?.CFG"}),
                         [](const auto& info) { return info.index == 0 ? "Question" : "SlashQuestion"; });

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
    PipeRunResult run = RunWithPipes({ProgramPath("dh3"), "/L"}, game.Path(), "Proper\rCased\r");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Unable To Open DH31.CFG!"), std::string::npos)
        << "standard error: " << run.errors;
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
}

}  // namespace
}  // namespace dh3::e2e
