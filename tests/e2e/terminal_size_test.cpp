// dh3 at a terminal of another size than the PC's 80x25: it runs all the same, shows the part of
// each screen that fits, exactly as an 80x25 terminal shows that part, and says on leaving what
// size shows everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/local_visit.h"
#include "tests/e2e/screen_image.h"

namespace dh3::e2e {
namespace {

// Plays a new player's visit to the main menu's Quit. The screens compared are its checkpoints:
// 0 the companion-terminal notice, 1 the title file, 2 the status screen; `atCheckpoint` runs at
// each and says whether the screen there is as wanted.
::testing::AssertionResult PlayVisit(PtySession& door,
                                     const std::function<::testing::AssertionResult(int)>& atCheckpoint) {
    if (auto done = EnterNames(door, "Proper", "Cased"); !done) return done;
    if (auto shown = atCheckpoint(0); !shown) return shown;
    door.Send(" ");
    if (auto shown = atCheckpoint(1); !shown) return shown;
    door.Send(" ");
    if (auto shown = door.WaitForText("Do you wish to view the instructions (y/n):"); !shown) return shown;
    door.Send("n");
    if (auto shown = door.WaitForText("What do you wish to use for an alias:"); !shown) return shown;
    door.Send("Wild Bill\r");
    if (auto shown = door.WaitForText("Is this correct (y/n):"); !shown) return shown;
    door.Send("y");
    if (auto shown = atCheckpoint(2); !shown) return shown;
    return LeaveThroughMainMenu(door);
}

// The three screens as an 80x25 terminal shows them.
std::vector<ScreenImage> ReferenceScreens(const GameDirectory& game) {
    const int promptRows[] = {kTerminalNoticePromptRow, TitlePromptRow(), kStatusPromptRow};
    std::vector<ScreenImage> screens;
    PtySession door(DoorCommand(game, {"/L"}));
    ::testing::AssertionResult played = PlayVisit(door, [&](int checkpoint) {
        ::testing::AssertionResult shown = WaitForKeyPrompt(door, promptRows[checkpoint]);
        if (shown) screens.push_back(ScreenImage::Capture(door.Screen()));
        return shown;
    });
    EXPECT_TRUE(played) << "the visit at 80x25";
    std::filesystem::remove(game.Path() / "DH3USER.DAT");
    return screens;
}

struct SizeCase {
    int columns;
    int rows;
    bool mustTellSize;  // narrower than 80 or shorter than 24 rows
    const char* name;
};
// Names the case in GoogleTest's messages.
void PrintTo(const SizeCase& value, std::ostream* out) {
    *out << value.name;
}

class TerminalSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TerminalSizeTest, ShowsWhatFitsAsAFullTerminalShowsIt) {
    const SizeCase size = GetParam();
    GameDirectory game;
    PrepareLocalGame(game);
    const std::vector<ScreenImage> expected = ReferenceScreens(game);
    ASSERT_EQ(expected.size(), 3u);

    // The status line's clock differs from run to run, so the rows above it are compared.
    const int columns = std::min(size.columns, 80);
    const int rows = std::min(size.rows, 24);
    PtySession door(DoorCommand(game, {"/L"}, size.columns, size.rows));
    ::testing::AssertionResult played = PlayVisit(door, [&](int checkpoint) {
        const ScreenImage& wanted = expected[static_cast<std::size_t>(checkpoint)];
        ::testing::AssertionResult same = door.WaitUntil(
            [&](const VtermScreen& screen) {
                return FirstDifference(wanted, ScreenImage::Capture(screen), columns, rows).empty();
            },
            "screen " + std::to_string(checkpoint + 1) + " as at 80x25");
        if (!same) same << FirstDifference(wanted, ScreenImage::Capture(door.Screen()), columns, rows);
        if (same && !door.Screen().ScrolledOff().empty()) {
            return ::testing::AssertionFailure() << "the terminal scrolled:\n" << door.Screen().Dump();
        }
        return same;
    });
    ASSERT_TRUE(played);
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(door.SettingsRestored());
    if (size.mustTellSize) {
        EXPECT_TRUE(door.Screen().Contains("80 columns and 25 rows")) << door.Screen().Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(SmallerTerminals, TerminalSizeTest,
                         ::testing::Values(SizeCase{60, 20, true, "Columns60Rows20"},
                                           SizeCase{79, 25, true, "Columns79Rows25"},
                                           SizeCase{80, 24, false, "Columns80Rows24"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dh3::e2e
