// A sysop's local visit of dh3 from the name prompts to the status screen, run in a
// pseudo-terminal and read back through an independent terminal emulator.

#include "tests/e2e/local_visit.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/ansi_reference.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/screen_image.h"

namespace dh3::e2e {
namespace {

struct StatusValue {
    int row;
    std::string label;
    std::string value;
};

// The status screen: a label from column 4, its colon in column 17, the value in white from
// column 19, inside the cyan box from column 2 to 51.
void ExpectStatusScreen(const VtermScreen& screen, const std::vector<StatusValue>& values) {
    EXPECT_EQ(screen.Row(3), "   Your Current Status");
    EXPECT_EQ(screen.ColoursAt(4, 3).foreground, AnsiColour(12));
    EXPECT_EQ(screen.CharacterAt(2, 4) + screen.CharacterAt(3, 4) + screen.CharacterAt(51, 4), "╒═╕");
    EXPECT_EQ(screen.CharacterAt(2, 12) + screen.CharacterAt(50, 12) + screen.CharacterAt(51, 12), "╘═╛");
    for (const StatusValue& line : values) {
        SCOPED_TRACE(line.label);
        EXPECT_EQ(screen.CharacterAt(2, line.row) + screen.CharacterAt(51, line.row), "││");
        EXPECT_EQ(screen.Text(4, line.row, static_cast<int>(line.label.size())), line.label);
        EXPECT_EQ(screen.CharacterAt(17, line.row), ":");
        EXPECT_EQ(screen.Text(19, line.row, static_cast<int>(line.value.size()) + 1), line.value + " ");
        EXPECT_EQ(screen.ColoursAt(19, line.row).foreground, AnsiColour(15));
    }
}

// Row 25: the caller's name at column 1, the title and node centred (a local visit is node 1's
// unless a node follows the switch), the time left at column 70, all in the configured status
// colours. The status line is drawn after the rows above it, so it is waited for.
void ExpectStatusLine(PtySession& door, const std::string& name) {
    const std::string title = "Dustharrow ]I[ v.12 Beta - Node 1";
    const std::regex timeLeft("11[0-9]:[0-9]{1,2} *");
    ASSERT_TRUE(door.WaitUntil(
        [&](const VtermScreen& screen) {
            return screen.Text(1, 25, static_cast<int>(name.size()) + 1) == name + " " &&
                   screen.Text(24, 25, static_cast<int>(title.size())) == title &&  // column 40 - 33 div 2
                   std::regex_match(screen.Text(70, 25, 11), timeLeft);
        },
        "the status line of " + name));
    const VtermScreen& screen = door.Screen();
    for (int column : {1, 24, 50, 70, 80}) {
        EXPECT_EQ(screen.ColoursAt(column, 25).background, AnsiColour(kStatusBackground))
            << "column " << column;
    }
    EXPECT_EQ(screen.ColoursAt(1, 25).foreground, AnsiColour(kStatusForeground));
}

// Describes the first byte where the file differs from the expected bytes; empty when none does.
std::string FirstDifferentByte(const std::string& expected, const std::string& actual) {
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (expected[i] != actual[i]) {
            return "offset " + std::to_string(i) + ": expected " +
                   std::to_string(static_cast<unsigned char>(expected[i])) + ", found " +
                   std::to_string(static_cast<unsigned char>(actual[i]));
        }
    }
    if (expected.size() != actual.size()) {
        return "length " + std::to_string(actual.size()) + " instead of " + std::to_string(expected.size());
    }
    return "";
}

TEST(LocalVisitTest, ANewPlayerGoesFromTheNamePromptsToTheStatusScreen) {
    GameDirectory game;
    PrepareLocalGame(game);
    PtySession door(DoorCommandAt("2026-03-05 10:00:00", game, {"/L"}));

    ASSERT_TRUE(door.WaitForText("Please enter your first name:"));
    EXPECT_EQ(door.Screen().Row(1), "Local mode operation enabled.");
    EXPECT_EQ(door.Screen().Row(3), "Please enter your first name:");
    EXPECT_EQ(door.Screen().Row(4), ">");
    door.Send("pRoPer\r");
    ASSERT_TRUE(door.WaitForText("Please enter your last name:"));
    EXPECT_EQ(door.Screen().Row(4), ">pRoPer") << "the name is echoed as typed";
    door.Send("CASED\r");
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    EXPECT_EQ(door.Screen().Row(1), "DH3-Term Not Detected!");
    EXPECT_EQ(door.Screen().ColoursAt(1, 1).foreground, AnsiColour(12));
    EXPECT_EQ(door.Screen().Row(3),
              "Download DH3-Term for instant screen displays, high resolution graphics,");
    ExpectStatusLine(door, "Proper Cased");

    // The title file looks as a standard terminal shows it, line by line.
    door.Send(" ");
    const std::string title = game.Read("DH3.ANS");
    const ScreenImage expected = RenderAnsiLines(title);
    const int titleRows = CountShownLines(title);
    ASSERT_NE(expected.Row(2).find("Tumbleweed Gulch Saloon"), std::string::npos) << expected.Dump();
    ASSERT_TRUE(door.WaitUntil(
        [&](const VtermScreen& screen) {
            return FirstDifference(expected, ScreenImage::Capture(screen), 80, titleRows).empty();
        },
        "the title file drawn"))
        << FirstDifference(expected, ScreenImage::Capture(door.Screen()), 80, titleRows);
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    EXPECT_FALSE(door.Screen().Contains("Never shown")) << "text after the end mark was shown";

    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("Do you wish to view the instructions (y/n):"));
    door.Send("xn");
    ASSERT_TRUE(door.WaitForText("Do you wish to view the instructions (y/n): No"));
    ASSERT_TRUE(door.WaitForText("What do you wish to use for an alias:"));
    door.Send("a\r");
    ASSERT_TRUE(door.WaitForText("Sorry, your alias must be at least 2 characters long."));
    ASSERT_TRUE(WaitForRowsWith(door, "What do you wish to use for an alias:", 2));
    door.Send("Ab\r");
    ASSERT_TRUE(door.WaitForText("Is this correct (y/n):"));
    door.Send("n");
    ASSERT_TRUE(WaitForRowsWith(door, "What do you wish to use for an alias:", 3));
    door.Send("wild bill\r");
    ASSERT_TRUE(WaitForRowsWith(door, "Is this correct (y/n):", 2));
    door.Send("y");
    ASSERT_TRUE(door.WaitForText("Your Current Status"));
    ASSERT_TRUE(WaitForKeyPrompt(door, kStatusPromptRow));

    ExpectStatusScreen(door.Screen(), {{5, "Cowboy Name", "Wild Bill"},
                                       {6, "Gold", "1000"},
                                       {7, "Turns", "150"},
                                       {8, "Men", "50"},
                                       {9, "Last Date On", "03/05/26"},
                                       {10, "X Position", "10"},
                                       {11, "Y Position", "1"}});
    ExpectStatusLine(door, "Proper Cased");

    // The record is written before the status screen shows it.
    PlayerFields player;
    player.userName = "Proper Cased";
    player.alias = "wild bill";
    player.lastDateOn = "03/05/26";  // the day is written with the new player's turns
    const std::string file = game.Read("DH3USER.DAT");
    ASSERT_EQ(file.size(), kPlayerRecordSize);
    EXPECT_EQ(DecodePlayer(file), player);
    EXPECT_EQ(FirstDifferentByte(EncodePlayer(player), file), "") << "record 1 differs";

    ASSERT_TRUE(LeaveThroughMainMenu(door));
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_TRUE(door.SettingsRestored());
    EXPECT_TRUE(door.Screen().CursorVisible());
}

TEST(LocalVisitTest, AReturningPlayerSeesTheNewsThenHisStatus) {
    GameDirectory game;
    PrepareLocalGame(game);
    {
        PtySession first(DoorCommandAt("2026-03-04 10:00:00", game, {"/L"}));
        ASSERT_TRUE(CreatePlayer(first, "dusty", "trails", "Kid Dusty"));
        ASSERT_TRUE(LeaveThroughMainMenu(first));
        ASSERT_EQ(first.ExitCode(), 0);
    }
    ASSERT_EQ(DecodePlayer(game.Read("DH3USER.DAT")).lastDateOn, "03/04/26");
    // What happened while he was away, as another visit would have written it.
    PlayerFields away = DecodePlayer(game.Read("DH3USER.DAT"));
    away.gold = 4321;
    away.turns = 12;
    away.news[0] = "Bushwhacked by Black Bart.";
    away.news[1] = "You lost 10 men.";
    game.Write("DH3USER.DAT", EncodePlayer(away));

    PtySession door(DoorCommandAt("2026-03-05 10:00:00", game, {"/L"}));
    ASSERT_TRUE(EnterNames(door, "DUSTY", "Trails"));
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("The following has happened since your last visit: "));
    ASSERT_TRUE(WaitForKeyPrompt(door, 9));
    EXPECT_EQ(door.Screen().Row(1), "The following has happened since your last visit:");
    const char* const news[] = {"Bushwhacked by Black Bart.", "You lost 10 men.", "", "", "", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(door.Screen().Row(3 + i), news[i]) << "row " << 3 + i;

    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("Your Current Status"));
    ASSERT_TRUE(WaitForKeyPrompt(door, kStatusPromptRow));
    // The first visit of a day gives the daily turns back.
    ExpectStatusScreen(door.Screen(), {{5, "Cowboy Name", "Kid Dusty"},
                                       {6, "Gold", "4321"},
                                       {7, "Turns", "150"},
                                       {9, "Last Date On", "03/05/26"}});
    // The news is shown once: the record is written with it reset before the status screen.
    const std::string file = game.Read("DH3USER.DAT");
    ASSERT_EQ(file.size(), kPlayerRecordSize) << "the returning player got a new record";
    PlayerFields stored = away;
    stored.lastDateOn = "03/05/26";
    stored.turns = 150;
    stored.news[0] = "Nothing.";
    stored.news[1] = "";
    EXPECT_EQ(DecodePlayer(file), stored);

    ASSERT_TRUE(LeaveThroughMainMenu(door));
    EXPECT_EQ(door.ExitCode(), 0);
}

TEST(LocalVisitTest, TheSysopFastLogonPlaysAsTheConfiguredSysop) {
    GameDirectory game;
    PrepareLocalGame(game);
    PlayerFields other;
    other.userName = "Billy Kid";
    other.alias = "The Kid";
    PlayerFields sysop;
    sysop.userName = "Sam Houston";
    sysop.alias = "Big Sam";
    sysop.gold = 777;
    sysop.lastDateOn = "01/02/26";
    const std::string players = EncodePlayer(other) + EncodePlayer(sysop);
    game.Write("DH3USER.DAT", players);
    // /S reads node 1's configuration, which names the sysop.

    PtySession door(DoorCommandAt("2026-03-05 10:00:00", game, {"/S"}));
    // No name is asked for: the first thing to answer is the companion-terminal notice.
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    EXPECT_FALSE(door.Screen().Contains("Please enter your first name:"));
    ExpectStatusLine(door, "Sam Houston");
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("The following has happened since your last visit: "));
    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("Your Current Status"));
    ASSERT_TRUE(WaitForKeyPrompt(door, kStatusPromptRow));
    ExpectStatusScreen(door.Screen(), {{5, "Cowboy Name", "Big Sam"}, {6, "Gold", "777"}});
    ASSERT_TRUE(LeaveThroughMainMenu(door));
    EXPECT_EQ(door.ExitCode(), 0);

    const std::string file = game.Read("DH3USER.DAT");
    ASSERT_EQ(file.size(), 2 * kPlayerRecordSize);
    EXPECT_EQ(file.substr(0, kPlayerRecordSize), players.substr(0, kPlayerRecordSize))
        << "record 1 was changed";
    EXPECT_EQ(DecodePlayer(file, kPlayerRecordSize).lastDateOn, "03/05/26");
}

}  // namespace
}  // namespace dh3::e2e
