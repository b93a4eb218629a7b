// The sysop's shell (Alt-D) at the console of a local visit: the command interpreter gets the
// terminal as a shell expects it, and the door takes it back and draws its screen again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <sstream>
#include <string>

#include "tests/e2e/local_visit.h"

namespace dh3::e2e {
namespace {

// Notes the terminal's mode, says it is there, and reads one line from the sysop.
const char* const kShellScript =
    "#!/bin/sh\n"
    "stty -a > stty.txt\n"
    "echo 'The shell is here.'\n"
    "read answer\n"
    "echo \"$answer\" > answer.txt\n";

// The setting stands in the output of stty -a as a word of its own (not "-echo", not "echoe").
bool SettingOn(const std::string& mode, const std::string& setting) {
    std::istringstream words(mode);
    for (std::string word; words >> word;) {
        if (word == setting) return true;
    }
    return false;
}

TEST(SysopShellAtTheConsole, TheShellHasANormalTerminalAndTheDoorRedrawsAfterIt) {
    GameDirectory game;
    PrepareLocalGame(game);
    game.Write("shell", kShellScript);
    const std::string shell = (game.Path() / "shell").string();
    ::chmod(shell.c_str(), 0755);
    PtyOptions options = DoorCommand(game, {"/S"});
    options.environment["COMSPEC"] = shell;
    PtySession door(options);
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));

    door.Send(
        "\x1b"
        "d");  // Alt-D
    ASSERT_TRUE(door.WaitForText("The shell is here."));
    const std::string mode = game.Read("stty.txt");
    for (const char* setting : {"icanon", "echo", "isig", "icrnl"})
        EXPECT_TRUE(SettingOn(mode, setting)) << setting;
    door.Send("howdy\r");

    // The door's screen is back as it was, the shell's output gone.
    ASSERT_TRUE(door.WaitUntil(
        [](const VtermScreen& screen) {
            return !screen.Contains("The shell is here.") &&
                   screen.Row(kTerminalNoticePromptRow).starts_with("Press [Any Key] To Continue:") &&
                   screen.Row(25).starts_with("Sam Houston");
        },
        "the door's screen drawn again"));
    EXPECT_EQ(door.Screen().Row(kTerminalNoticePromptRow + 1), "Sysop dropping to Dos, please stand-by....");
    EXPECT_EQ(game.Read("answer.txt"), "howdy\n");

    // One key without Enter goes on: the door has its keys at once again.
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    door.Signal(SIGTERM);
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(door.SettingsRestored());
}

}  // namespace
}  // namespace dh3::e2e
