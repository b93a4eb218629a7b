/*
 * Drives the attack on other cowboys who share the caller's square. Enemies are put in the player
 * file, the battle's losses are scripted with FixDraws and the caller's answers are typed before
 * Attack runs. Each test then checks both the bytes the line received and the records read back
 * with Stored. Winning kills the enemy and adds half his gold to the caller. Losing kills the
 * caller, hands his gold to the enemy and ends the visit with ProgramExit. The news lines written
 * to either side's record are compared word for word.
 */
#include "game/gunfight.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/door_exit.h"
#include "game/main_menu.h"
#include "tests/game/battle_test.h"

namespace dh3 {
namespace {

using GunfightTest = testing::BattleTest;

// Another player on the caller's square, with gold and old news of his own.
int AddEnemy(const std::string& alias, int men, std::int32_t gold) {
    // Starts from a copy of record 1, the caller, so the enemy shares his square and every field
    // not set below; record 1 must already be in the file.
    PlayerRecord enemy;
    ReadPlayer(enemy, 1);
    enemy.UserName = "Other " + alias;
    enemy.Alias = alias;
    enemy.Men = men;
    enemy.Gold = gold;
    enemy.News1 = "old news 1";
    enemy.News2 = "old news 2";
    enemy.News3 = "old news 3";
    return AppendPlayer(enemy);
}

// Of the two others, one stands a column away and the one on the square is killed, so neither
// counts and only the refusal is sent.
TEST_F(GunfightTest, WithNobodyHereThereIsNobodyToAttack) {
    AddPlayer("far away", 10, 2, 30);
    AddPlayer("dead one", 10, 1, 30, true);
    Attack();
    EXPECT_EQ(line->sent, "\r\n\x1b[1;34mSorry, there aren't any cowboys here to attack!\r\n");
}

TEST_F(GunfightTest, EveryLivingCowboyHereIsOfferedInFileOrder) {
    AddPlayer("sam", 10, 1, 30);
    AddPlayer("far away", 10, 2, 30);
    AddPlayer("dead one", 10, 1, 30, true);
    AddPlayer("LUCY lu", 10, 1, 0);
    // The x is passed over without taking an answer, while n and N each refuse; the names are
    // capitalised word by word, as Sam and Lucy Lu.
    line->Type("xnN");
    Attack();
    EXPECT_EQ(line->sent,
              "\r\n\x1b[1;36mAttack Sam with 30 men. (y/n): \x1b[1;34mNo\r\n"
              "\x1b[1;36mAttack Lucy Lu with 0 men. (y/n): \x1b[1;34mNo\r\n"
              "\x1b[1;34m\r\nSorry, there aren't anymore cowboys here to attack!\r\n");
    // Declining every offer leaves the caller's stored gold at its starting 1000.
    EXPECT_EQ(Stored(1).Gold, 1000);
}

TEST_F(GunfightTest, OnlyTheCowboyChosenIsFought) {
    const int sam = AddPlayer("sam", 10, 1, 30);
    const int lucy = AddPlayer("lucy", 10, 1, 0);
    // Neither side loses a man in the one round, but Lucy has none, so she is the emptied side and
    // the caller wins.
    FixDraws({0, 0});
    line->Type("ny");
    Attack();
    EXPECT_NE(line->sent.find("You have 50 men.\r\nThey have 0 men.\r\n"), std::string::npos);
    EXPECT_TRUE(Stored(lucy).Killed);
    EXPECT_FALSE(Stored(sam).Killed);
    // A fight ends the offers, so the closing line about no more cowboys is never sent.
    EXPECT_EQ(line->sent.find("anymore"), std::string::npos);
}

TEST_F(GunfightTest, TheWinnerTakesHalfTheLosersGoldRoundedDown) {
    struct Case {
        std::int32_t enemyGold;
        std::int32_t stolen;
    };
    // Halving rounds down: 1 gives 0, 3 gives 1 and 1001 gives 500; a theft of 0 prints no steal
    // line at all.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 1}, Case{1001, 500}}) {
        SCOPED_TRACE(c.enemyGold);
        // Removing the player file and appending the caller again makes him record 1 with 1000
        // gold, and the enemy record 2, in every case.
        std::filesystem::remove("DH3USER.DAT");
        Visit().CurrentPlayer.Gold = 1000;
        AppendPlayer(Visit().CurrentPlayer);
        const int enemy = AddEnemy("bart", 0, c.enemyGold);
        FixDraws({0, 0});
        // Drops what earlier cases sent, so the searches below see only this attack.
        line->TakeSent();
        line->Type("y");
        Attack();
        const bool told = line->sent.find("\x1b[1;37mYou steal " + std::to_string(c.stolen) +
                                          " gold from the enemy.\r\n") != std::string::npos;
        EXPECT_EQ(told, c.stolen > 0);
        EXPECT_EQ(Visit().CurrentPlayer.Gold, 1000 + c.stolen);
        EXPECT_EQ(Stored(1).Gold, 1000 + c.stolen);
        EXPECT_EQ(Stored(enemy).Gold, c.enemyGold);  // the killed enemy's gold stays as it was
    }
}

TEST_F(GunfightTest, TheLoserIsKilledAndReadsAboutItAtTheNextVisit) {
    const int enemy = AddEnemy("bart", 3, 10);
    Visit().CurrentPlayer.Men = 1;
    SavePlayer();
    FixDraws({2, 0, 2, 1});  // enemy then attacker, two rounds
    line->Type("y");
    Attack();
    const std::string& sent = line->sent;
    // Each round prints cyan dots for the enemy's loss and red dots for the caller's, here two and
    // none, then two and one, as scripted.
    EXPECT_NE(
        sent.find(
            "\x1b[2J\x1b[H\x1b[1;37mDustharrow ]I[ - Thornbuckling.\r\n\r\n\x1b[1;33mYou have 1 men.\r\n"
            "They have 3 men.\r\n\r\n\x1b[1;31mPlease Wait, Fighting"
            "\x1b[1;36m..\x1b[1;31m\x1b[1;36m..\x1b[1;31m.\x1b[2J\x1b[H"),
        std::string::npos);
    EXPECT_NE(sent.find("\x1b[2J\x1b[H\x1b[1;31mCongratulations!  You win the battle!\r\n\r\n\x1b[1;37m"),
              std::string::npos);
    const PlayerRecord loser = Stored(enemy);
    EXPECT_TRUE(loser.Killed);
    EXPECT_EQ(loser.Men, -1);  // as the fight left them
    EXPECT_EQ(loser.News1.Text(), "Kid Dusty killed you and your, brave army in gun battle.");
    EXPECT_EQ(loser.News2.Text(), "He stole all of your gold and possesions.");
    EXPECT_EQ(loser.News3.Text(), "old news 3");
    EXPECT_EQ(Stored(1).Men, 1);  // emptied in the last round, kept at 1
    EXPECT_FALSE(Stored(1).Killed);
}

// With {0, 2} the enemy loses nothing yet is already empty, while the caller's one man falls to -1
// and is stored back as 1; the dots show no cyan and two red.
TEST_F(GunfightTest, AnEnemyWithoutMenLosesInOneRoundAndTheAttackerKeepsAMan) {
    const int enemy = AddEnemy("bart", 0, 0);
    Visit().CurrentPlayer.Men = 1;
    SavePlayer();
    FixDraws({0, 2});
    line->Type("y");
    Attack();
    EXPECT_NE(line->sent.find("Please Wait, Fighting\x1b[1;36m\x1b[1;31m..\x1b[2J\x1b[H"), std::string::npos);
    EXPECT_TRUE(Stored(enemy).Killed);
    EXPECT_EQ(Stored(enemy).Men, 0);
    EXPECT_EQ(Visit().CurrentPlayer.Men, 1);
    EXPECT_EQ(Stored(1).Men, 1);
}

TEST_F(GunfightTest, ALongAliasCutsTheVictimsNewsTo78Characters) {
    const std::string alias(32, 'x');
    Visit().CurrentPlayer.Alias = alias;
    SavePlayer();
    const int enemy = AddEnemy("bart", 0, 0);
    FixDraws({0, 0});
    line->Type("y");
    Attack();
    const std::string news = Stored(enemy).News1.Text();
    // The 32-character alias plus the 47 characters of the rest of the sentence make 79, so the
    // cut to 78 drops the closing full stop; the alias's first letter is capitalised.
    EXPECT_EQ(news, "X" + alias.substr(1) + " killed you and your, brave army in gun battle");
    EXPECT_EQ(news.size(), 78u);
}

// With {0, 1} the enemy keeps his 5 men and the caller's single man is lost in the first round.
TEST_F(GunfightTest, AnAttackerWhoLosesIsKilledAndHisGoldGoesToTheEnemy) {
    const int enemy = AddEnemy("bart", 5, 100);
    Visit().CurrentPlayer.Men = 1;
    Visit().CurrentPlayer.Gold = 750;
    SavePlayer();
    FixDraws({0, 1});
    line->Type("y");
    // Losing ends the visit by throwing ProgramExit, and the session records the ending as a
    // killing.
    EXPECT_THROW(Attack(), ProgramExit);
    EXPECT_EQ(Door().Ending, EndReason::kKilled);
    EXPECT_NE(line->sent.find("\x1b[2J\x1b[H\x1b[1;31mOuch!  You lose the battle!\r\n\r\n"
                              "\x1b[1;37mThey steal all of your gold and possesions, and leave your\r\n"
                              "body to decay and rot!\r\n\r\n\x1b[1;37mReturning To BBS, Please Wait!\r\n"),
              std::string::npos);
    const PlayerRecord attacker = Stored(1);
    EXPECT_TRUE(attacker.Killed);
    EXPECT_EQ(attacker.Gold, 0);
    EXPECT_EQ(attacker.Men, 0);
    EXPECT_EQ(attacker.News1.Text(), "You killed yourself in battle.");
    const PlayerRecord winner = Stored(enemy);
    EXPECT_FALSE(winner.Killed);
    // The caller's 750 gold is added to the enemy's 100.
    EXPECT_EQ(winner.Gold, 850);
    EXPECT_EQ(winner.Men, 5);
    EXPECT_EQ(winner.News1.Text(), "You were attacked by Kid Dusty, but he didn't");
    EXPECT_EQ(winner.News2.Text(), "succeed in killing you!");
    EXPECT_EQ(winner.News3.Text(), "old news 3");
    EXPECT_EQ(std::filesystem::file_size("DH3MAP.DAT"), 92114u);
}

TEST_F(GunfightTest, WithoutAPlayerFileTheVisitEndsAndOnlyTheSysopIsTold) {
    std::filesystem::remove("DH3USER.DAT");
    EXPECT_THROW(Attack(), ProgramExit);
    // Without the player file the caller is sent only a line break; the abort message goes to the
    // first row of the local screen.
    EXPECT_EQ(line->sent, "\r\n");
    EXPECT_EQ(Row(1), "\x16\x16 Unable To Access DH3USER.DAT \x16\x16 Aborting!");
}

TEST_F(GunfightTest, TheMenuRunsTheAttack) {
    // The a key runs the attack, which finds nobody here, and the menu call ends by throwing
    // ProgramExit.
    line->Type("aq");
    EXPECT_THROW(MainMenu(), ProgramExit);
    EXPECT_NE(
        line->sent.find("A\x1b[1;31m=\x1b[1;37mAttack\r\n\r\n\x1b[1;34mSorry, there aren't any cowboys"),
        std::string::npos);
}

}  // namespace
}  // namespace dh3
