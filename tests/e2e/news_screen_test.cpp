// The news screen of a returning caller, and of a caller killed on another node: the news stay in
// the record until the caller's key there, so a caller who hangs up on it reads them next visit.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/node_caller.h"
#include "tests/e2e/player_bytes.h"

namespace dh3::e2e {
namespace {

constexpr const char* kFirstNews = "Bushwhacked by Black Bart.";
constexpr const char* kSecondNews = "You lost 10 men.";

class NewsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareLocalGame(game);
        PlayerFields jane;
        jane.userName = "Calamity Jane";
        jane.alias = "Jane";
        jane.lastDateOn = "01/02/20";
        jane.turns = 12;
        jane.news[0] = kFirstNews;
        jane.news[1] = kSecondNews;
        game.Write("DH3USER.DAT", EncodePlayer(jane));
    }

    PlayerFields Player(int number) const {
        return DecodePlayer(game.Read("DH3USER.DAT"),
                            static_cast<std::size_t>(number - 1) * kPlayerRecordSize);
    }

    // From the door's first screen to the news screen's key prompt, with the news on it.
    static ::testing::AssertionResult ReachNews(NodeCaller& caller, const std::string& news) {
        if (auto shown = WaitForKeyPrompt(caller.Door(), kTerminalNoticePromptRow); !shown) return shown;
        caller.Door().Send(" ");
        if (auto shown = WaitForKeyPrompt(caller.Door(), TitlePromptRow()); !shown) return shown;
        if (auto shown = caller.Send(" ", "has happened since your last visit"); !shown) return shown;
        if (auto shown = WaitForKeyPrompt(caller.Door(), 9); !shown) return shown;
        if (!caller.Door().Screen().Contains(news)) {
            return ::testing::AssertionFailure() << "no \"" << news << "\" on the news screen:\n"
                                                 << caller.Door().Screen().Dump();
        }
        return ::testing::AssertionSuccess();
    }

    GameDirectory game;
};

TEST_F(NewsScreenTest, AHangUpThereKeepsTheNewsAndTheKeyOfTheNextVisitTakesThem) {
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(ReachNews(jane, kFirstNews));
        ASSERT_TRUE(jane.HangUp());
    }
    PlayerFields stored = Player(1);
    EXPECT_EQ(stored.news[0], kFirstNews);
    EXPECT_EQ(stored.news[1], kSecondNews);
    // The day and its turns were written before the screen, as ever.
    EXPECT_EQ(stored.lastDateOn, TodaysDateText());
    EXPECT_EQ(stored.turns, 150);

    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(ReachNews(jane, kFirstNews));
    EXPECT_TRUE(jane.Door().Screen().Contains(kSecondNews));
    ASSERT_TRUE(jane.Send(" ", "Your Current Status"));
    stored = Player(1);
    EXPECT_EQ(stored.news[0], "Nothing.");
    EXPECT_EQ(stored.news[1], "");
    ASSERT_TRUE(jane.Command(" "));
    ASSERT_TRUE(jane.Leave("q"));
    EXPECT_EQ(jane.Door().ExitCode(), 0);
    EXPECT_EQ(Player(1).news[0], "Nothing.");
}

// Another node writes new news while the caller reads the old ones: his key leaves them for his
// next visit.
TEST_F(NewsScreenTest, NewsWrittenWhileTheCallerReadsStayForHisNextVisit) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(ReachNews(jane, kFirstNews));
    PlayerFields attacked = Player(1);
    attacked.news[0] = "You were attacked by Bill, but he didn't";
    attacked.news[1] = "succeed in killing you!";
    game.Write("DH3USER.DAT", EncodePlayer(attacked));
    ASSERT_TRUE(jane.Send(" ", "Your Current Status"));
    ASSERT_TRUE(jane.Command(" "));
    ASSERT_TRUE(jane.Leave("q"));
    const PlayerFields stored = Player(1);
    EXPECT_EQ(stored.news[0], attacked.news[0]);
    EXPECT_EQ(stored.news[1], attacked.news[1]);

    NodeCaller again(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(ReachNews(again, attacked.news[0]));
    EXPECT_TRUE(again.Door().Screen().Contains(attacked.news[1]));
    ASSERT_TRUE(again.Send(" ", "Your Current Status"));
    EXPECT_EQ(Player(1).news[0], "Nothing.");
}

// Killed by another node while he plays: he learns it on the news screen at his next command. A
// hang-up there keeps the news; the next visit shows them before turning him away, and takes them.
TEST_F(NewsScreenTest, ACallerKilledElsewhereWhoHangsUpOnHisNewsReadsThemNextVisit) {
    game.Write("DH3USER.DAT", "");
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    NodeCaller bill(game, 2, "Wild", "Bill");
    ASSERT_TRUE(bill.EnterAsNewPlayer("Bill"));
    ASSERT_TRUE(bill.Command("p48\r"));  // Bill keeps 2 men with him
    ASSERT_TRUE(jane.Send("a", "Attack Bill with 2 men. (y/n): "));
    ASSERT_TRUE(jane.Send("y", "(?=Help)"));
    ASSERT_TRUE(Player(2).killed);
    const std::string death = "Jane killed you and your, brave army in gun battle.";

    ASSERT_TRUE(bill.Send("y", "has happened since your last visit"));
    ASSERT_TRUE(bill.Door().WaitForText(death));
    ASSERT_TRUE(bill.HangUp());
    PlayerFields dead = Player(2);
    EXPECT_TRUE(dead.killed);
    EXPECT_EQ(dead.news[0], death);
    EXPECT_EQ(dead.lastDateOn, TodaysDateText());

    NodeCaller again(game, 2, "Wild", "Bill");
    ASSERT_TRUE(ReachNews(again, death));
    ASSERT_TRUE(again.Send(" ", "You may not play anymore today."));
    ASSERT_TRUE(again.Door().WaitForExit());
    dead = Player(2);
    EXPECT_TRUE(dead.killed);
    EXPECT_EQ(dead.news[0], "Nothing.");
    EXPECT_EQ(dead.news[1], "");
    ASSERT_TRUE(jane.Leave("q"));
}

}  // namespace
}  // namespace dh3::e2e
