// How a local visit ends when it does not end through the game: a signal while the door waits for
// the sysop, and a player file that the run time cannot read. The sysop's terminal must come
// back as it was.

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include "tests/e2e/local_visit.h"
#include "tests/e2e/player_bytes.h"

namespace dh3::e2e {
namespace {

enum class Prompt { kFirstName, kKeyUnderTerminalNotice };

struct SignalCase {
    int signal;
    Prompt prompt;
    const char* name;
};
// Names the case in GoogleTest's messages.
void PrintTo(const SignalCase& value, std::ostream* out) {
    *out << value.name;
}

class SignalAtPromptTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalAtPromptTest, EndsTheVisitAndRestoresTheTerminal) {
    GameDirectory game;
    PrepareLocalGame(game);
    PtySession door(DoorCommand(game, {"/L"}));
    if (GetParam().prompt == Prompt::kFirstName) {
        ASSERT_TRUE(door.WaitForText("Please enter your first name:"));
    } else {
        ASSERT_TRUE(EnterNames(door, "Proper", "Cased"));
        ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    }

    door.Signal(GetParam().signal);
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(door.SettingsRestored());
    EXPECT_TRUE(door.Screen().CursorVisible());
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    HangUpAndTerminate, SignalAtPromptTest,
    ::testing::Values(SignalCase{SIGTERM, Prompt::kFirstName, "TermAtNamePrompt"},
                      SignalCase{SIGHUP, Prompt::kFirstName, "HangUpAtNamePrompt"},
                      SignalCase{SIGTERM, Prompt::kKeyUnderTerminalNotice, "TermAtKeyPrompt"},
                      SignalCase{SIGHUP, Prompt::kKeyUnderTerminalNotice, "HangUpAtKeyPrompt"}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenPlayerFileTest : public ::testing::TestWithParam<std::size_t> {};

// The login reads the file a whole record at a time; a piece of a record is a disk read error.
TEST_P(BrokenPlayerFileTest, EndsWithARunTimeErrorNamingTheFile) {
    GameDirectory game;
    PrepareLocalGame(game);
    PlayerFields other;
    other.userName = "Somebody Else";
    other.alias = "Stranger";
    std::string players;
    while (players.size() < GetParam()) players += EncodePlayer(other);
    players.resize(GetParam());
    game.Write("DH3USER.DAT", players);

    PtySession door(DoorCommand(game, {"/L"}));
    ASSERT_TRUE(EnterNames(door, "Proper", "Cased"));
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    door.Send(" ");
    ASSERT_TRUE(door.WaitForExit());

    EXPECT_EQ(door.ExitCode(), 100);
    EXPECT_TRUE(door.Screen().Contains("Runtime error 100")) << door.Screen().Dump();
    // Shown on the sysop's screen, which stays on the terminal: not a second time below it.
    const std::string& shown = door.Transcript();
    EXPECT_EQ(shown.find("Runtime error 100"), shown.rfind("Runtime error 100")) << shown;
    EXPECT_TRUE(door.Screen().Contains("DH3USER.DAT")) << door.Screen().Dump();
    EXPECT_TRUE(door.SettingsRestored());
    EXPECT_TRUE(door.Screen().CursorVisible());
    EXPECT_EQ(game.Read("DH3USER.DAT"), players) << "the broken file was changed";
}

INSTANTIATE_TEST_SUITE_P(LengthsNotAMultipleOf488, BrokenPlayerFileTest,
                         ::testing::Values(100, kPlayerRecordSize + 1, 2 * kPlayerRecordSize - 1),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

}  // namespace
}  // namespace dh3::e2e
