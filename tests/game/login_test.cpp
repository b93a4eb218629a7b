/*
 * Runs Login against a player file built by the tests and a scripted line, then checks the stored
 * record and what the caller was sent. A caller with no record becomes player 1 once he has chosen
 * an alias. A returning caller is matched by name whatever the case and gets his turns back on a
 * new day. He is turned away if killed on the same day and regenerated if killed on an earlier
 * one. The news are cleared only after the caller's key, and only while the record still holds
 * what he was shown; a player file of broken length raises a run-time error.
 */
#include "game/login.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "common/player_file.h"
#include "door/door_session.h"
#include "game/visit_state.h"
#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

class LoginTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        ResetVisitState();
        line = &StartRemote();
        Door().StatusOn = false;
        Door().FirstName = "Dusty";
        Door().LastName = "Trails";
    }

    // Appends a returning player with the given stored name, date, killed flag and turns, 5 gold,
    // and two news lines to be shown and cleared.
    void AddPlayer(const std::string& name, const std::string& date, bool killed = false, int turns = 20) {
        PlayerRecord player = NewPlayerRecord("x", "y");
        player.UserName = name;
        player.Alias = "Old Alias";
        player.LastDateOn = date;
        player.Killed = killed;
        player.Turns = static_cast<std::int16_t>(turns);
        player.Gold = 5;
        player.News1 = "Shot by Black Bart.";
        player.News2 = "You lost 10 men.";
        AppendPlayer(player);
    }

    PlayerRecord Stored(int number) {
        PlayerRecord player;
        // A failed read fails the test, but the record is still returned.
        EXPECT_EQ(ReadPlayer(player, number), 0);
        return player;
    }

    testing::ScriptedLine* line = nullptr;
};

TEST_F(LoginTest, TheFirstCallerBecomesPlayer1) {
    // The one-letter alias K is refused with a message and asked for again; Kid Dusty is then
    // confirmed with y.
    line->Type(
        "n"
        "K\r"
        "Kid Dusty\r"
        "y"
        " ");
    Login();
    EXPECT_EQ(Visit().PlayerNumber, 1);
    // One record is 488 bytes, as two records make 976.
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), 488u);
    PlayerRecord player = Stored(1);
    EXPECT_EQ(player.UserName.Text(), "Dusty Trails");
    EXPECT_EQ(player.Alias.Text(), "Kid Dusty");
    // The day is written with the new player's turns, so that a hang-up cannot bring 150 more today.
    EXPECT_EQ(player.LastDateOn.Text(), "03/05/26");
    EXPECT_EQ(player.Gold, 1000);
    EXPECT_EQ(player.Turns, 150);
    EXPECT_EQ(player.Men, 50);
    EXPECT_EQ(player.XPosition, 10);
    EXPECT_EQ(player.YPosition, 1);
    EXPECT_EQ(player.CreatedFlag, 1);
    EXPECT_FALSE(player.Killed);
    EXPECT_EQ(player.News1.Text(), "Nothing.");
    std::string sent = line->TakeSent();
    EXPECT_NE(sent.find("Sorry, your alias must be at least 2 characters long."), std::string::npos);
    EXPECT_NE(sent.find("Your Current Status"), std::string::npos);
    // The record's bytes: a new record is all zeros where no field says otherwise.
    std::string bytes = ReadFile("DH3USER.DAT");
    // The name is stored as a length byte of 12 followed by its twelve characters, and the next
    // twenty bytes stay zero.
    EXPECT_EQ(bytes.substr(0, 13),
              "\x0c"
              "Dusty Trails");
    EXPECT_EQ(bytes.substr(13, 20), std::string(20, '\0'));
}

TEST_F(LoginTest, AnsweringNoAsksForTheAliasAgain) {
    // The first alias, Ab, is turned down with n, so Cd is the one stored.
    line->Type(
        "n"
        "Ab\r"
        "n"
        "Cd\r"
        "y"
        " ");
    Login();
    EXPECT_EQ(Stored(1).Alias.Text(), "Cd");
}

TEST_F(LoginTest, AReturningPlayerIsFoundWhateverTheCase) {
    AddPlayer("Someone Else", "03/05/26");
    AddPlayer("DUSTY TRAILS", "03/05/26");
    line->Type("  ");
    Login();
    // The second record matches despite its capitals, and no record is added, since the file stays
    // two records long.
    EXPECT_EQ(Visit().PlayerNumber, 2);
    EXPECT_EQ(Visit().CurrentPlayer.Turns, 20);  // the same day: turns unchanged
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), 976u);
    std::string sent = line->TakeSent();
    // Both news lines are shown; afterwards the stored record holds Nothing. and an empty second
    // line.
    EXPECT_NE(sent.find("Shot by Black Bart.\r\nYou lost 10 men.\r\n\r\n\r\n\r\n"), std::string::npos);
    PlayerRecord stored = Stored(2);
    EXPECT_EQ(stored.News1.Text(), "Nothing.");
    EXPECT_EQ(stored.News2.Text(), "");
    EXPECT_EQ(stored.LastDateOn.Text(), "03/05/26");
}

TEST_F(LoginTest, ANewDayRestoresTheTurns) {
    // 400 turns from an earlier day come back as 150, so a new day sets the turns rather than
    // adding to them.
    AddPlayer("Dusty Trails", "03/04/26", false, 400);
    line->Type("  ");
    Login();
    EXPECT_EQ(Stored(1).Turns, 150);
}

TEST_F(LoginTest, APlayerKilledTodayIsTurnedAway) {
    AddPlayer("Dusty Trails", "03/05/26", true);
    line->Type(" ");
    // Killed on the login's own day: the visit ends with ProgramExit and the record stays killed.
    EXPECT_THROW(Login(), ProgramExit);
    EXPECT_NE(
        line->sent.find("You have been killed since last entry.\r\nYou may not play anymore today.\r\n"),
        std::string::npos);
    EXPECT_TRUE(Stored(1).Killed);
}

TEST_F(LoginTest, APlayerKilledBeforeTodayStartsAgainWithTheOldAlias) {
    AddPlayer("Dusty Trails", "03/01/26", true);
    line->Type("   ");
    // Killed on an earlier day: the player is rebuilt with a new player's gold, men and turns but
    // keeps his alias.
    Login();
    PlayerRecord player = Stored(1);  // saved at once
    EXPECT_FALSE(player.Killed);
    EXPECT_EQ(player.Alias.Text(), "Old Alias");
    EXPECT_EQ(player.Gold, 1000);
    EXPECT_EQ(player.Men, 50);
    EXPECT_EQ(player.Turns, 150);
    EXPECT_EQ(player.LastDateOn.Text(), "03/05/26");
    EXPECT_NE(line->sent.find("Regenerating your character."), std::string::npos);
}

// The news are taken from the record only after the caller's key on the news screen; a caller who
// hangs up there keeps them, whatever else his login changed.
struct NewsCase {
    const char* lastDateOn;
    bool killed;
    const char* name;
};
// Lets googletest print a case by its name in failure messages.
void PrintTo(const NewsCase& value, std::ostream* out) {
    *out << value.name;
}

class LoginNewsTest : public LoginTest, public ::testing::WithParamInterface<NewsCase> {};

TEST_P(LoginNewsTest, AHangUpOnTheNewsScreenKeepsThemAndAKeyTakesThem) {
    AddPlayer("Dusty Trails", GetParam().lastDateOn, GetParam().killed);
    line->carrierLost = true;
    EXPECT_THROW(Login(), ProgramExit);
    PlayerRecord stored = Stored(1);
    EXPECT_EQ(stored.News1.Text(), "Shot by Black Bart.");
    EXPECT_EQ(stored.News2.Text(), "You lost 10 men.");
    EXPECT_EQ(stored.LastDateOn.Text(), "03/05/26");  // the login's own write came before the screen

    // A second visit on a fresh line types enough keys for every case, so the news screen gets its
    // key this time.
    ResetVisitState();
    line = &StartRemote();
    line->Type("    ");
    try {
        Login();
    } catch (const ProgramExit&) {  // a player killed today is turned away after his news
    }
    EXPECT_NE(line->sent.find("Shot by Black Bart.\r\nYou lost 10 men.\r\n"), std::string::npos);
    stored = Stored(1);
    EXPECT_EQ(stored.News1.Text(), "Nothing.");
    EXPECT_EQ(stored.News2.Text(), "");
    // Only the killed-today case stays killed; a player killed on an earlier day is regenerated by
    // this second login.
    EXPECT_EQ(stored.Killed, GetParam().killed && GetParam().lastDateOn == std::string("03/05/26"));
}

// The name field also names each instantiated test.
INSTANTIATE_TEST_SUITE_P(EveryReturn, LoginNewsTest,
                         ::testing::Values(NewsCase{"03/05/26", false, "SameDay"},
                                           NewsCase{"03/04/26", false, "NewDay"},
                                           NewsCase{"03/01/26", true, "KilledBeforeToday"},
                                           NewsCase{"03/05/26", true, "KilledToday"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another node writes the caller's news while he reads the old ones: the record's news stay whole,
// also where a line of them is the same as one he read.
TEST_F(LoginTest, NewsWrittenByAnotherNodeWhileTheCallerReadsStay) {
    AddPlayer("Dusty Trails", "03/05/26");
    // Set by hand because no login ran, so the news calls below work on record 1.
    Visit().PlayerNumber = 1;
    const PlayerRecord shown = Stored(1);
    const std::pair<const char*, const char*> written[] = {
        {"You were attacked by Bart, but he didn't", "succeed in killing you!"},
        {"Shot by Calamity Jane.", "You lost 10 men."}};
    // The second pair shares its second line with what was shown, yet both lines survive, so a
    // record that matches only in part is left untouched.
    for (const auto& [first, second] : written) {
        SCOPED_TRACE(first);
        PlayerRecord changed = shown;
        changed.News1 = first;
        changed.News2 = second;
        WritePlayer(changed, 1);
        TakeShownNews(shown);
        EXPECT_EQ(Stored(1).News1.Text(), first);
        EXPECT_EQ(Stored(1).News2.Text(), second);
    }
    // Passing the news as they now stand clears them both in the file and in the visit's copy.
    TakeShownNews(Stored(1));
    EXPECT_EQ(Stored(1).News1.Text(), "Nothing.");
    EXPECT_EQ(Stored(1).News2.Text(), "");
    EXPECT_EQ(Visit().CurrentPlayer.News1.Text(), "Nothing.");
}

TEST_F(LoginTest, APlayerFileOfBrokenLengthIsARunTimeError) {
    AddPlayer("Someone Else", "03/05/26");
    // Four extra bytes leave the file's length off a whole number of 488-byte records, which Login
    // reports as run-time error 100 naming the file.
    WriteFile("DH3USER.DAT", ReadFile("DH3USER.DAT") + "tail");
    try {
        Login();
        FAIL();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 100);
        EXPECT_EQ(error.FileName(), "DH3USER.DAT");
    }
}

}  // namespace
}  // namespace dh3
