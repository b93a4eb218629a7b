// Several callers on several nodes playing one game at once, hanging up whenever it pays, with the
// nightly maintenance run in between: after each, the files hold exactly what the finished actions
// made, and nothing a caller did is lost or made twice.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/node_caller.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/square_bytes.h"

namespace dh3::e2e {
namespace {

class SeveralNodesTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareLocalGame(game); }

    PlayerFields Player(int number) const {
        return DecodePlayer(game.Read("DH3USER.DAT"),
                            static_cast<std::size_t>(number - 1) * kPlayerRecordSize);
    }
    SquareFields Square(int row, int column) const { return ReadSquareOf(game, row, column); }

    GameDirectory game;
};

// Taking one's guards back and hanging up: the men are in the band and no longer on the square,
// however often it is done.
TEST_F(SeveralNodesTest, HangingUpAfterTakingTheGuardsBackMakesNoMen) {
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Command("p40\r"));
        ASSERT_TRUE(jane.HangUp());
    }
    EXPECT_EQ(Player(1).men, 10);
    EXPECT_EQ(Square(10, 1), (SquareFields{0, 0, 1, 40}));
    for (int visit = 0; visit < 3; ++visit) {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsReturningPlayer());
        ASSERT_TRUE(jane.Send("p", "leave here?"));
        EXPECT_NE(jane.Since().find("You have 50 to put on guard."), std::string::npos) << visit;
        ASSERT_TRUE(jane.Send("0\r", "are on guard."));
        ASSERT_TRUE(jane.HangUp());
        EXPECT_EQ(Player(1).men, 50);
        EXPECT_EQ(Square(10, 1), (SquareFields{0, 0, 0, 0}));
    }
}

TEST_F(SeveralNodesTest, HangingUpAfterGoldAndAStepKeepsBothOnce) {
    WriteSquareOf(game, 10, 1, SquareFields{77, 0, 0, 0});
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    ASSERT_TRUE(jane.Command("g"));
    EXPECT_NE(jane.Since().find("You take 77 gold pieces from this area."), std::string::npos);
    ASSERT_TRUE(jane.Send("m6", "turns left."));
    ASSERT_TRUE(jane.HangUp());
    const PlayerFields player = Player(1);
    EXPECT_EQ(player.gold, 1077);
    EXPECT_EQ(player.turns, 149);
    EXPECT_EQ(player.yPosition, 2);
    EXPECT_EQ(Square(10, 1).gold, 0);
}

// The death is written before the key prompt that follows it: hanging up there keeps the caller
// dead, and he is turned away for the rest of the day.
TEST_F(SeveralNodesTest, HangingUpAtTheDeathPromptStillKillsTheCaller) {
    WriteSquareOf(game, 10, 2, SquareFields{0, 0, 0, 500});  // mercenaries
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Send("m6", "[R]un Away"));
        ASSERT_TRUE(jane.Send("a", "Press "));
        ASSERT_NE(jane.Since().find("You lose the fight and die!"), std::string::npos);
        ASSERT_TRUE(jane.HangUp());
    }
    const PlayerFields player = Player(1);
    EXPECT_EQ(player.killed, 1);
    EXPECT_LE(player.men, 0);
    EXPECT_GE(Square(10, 2).guardMen, 1);
    EXPECT_LT(Square(10, 2).guardMen, 500);

    NodeCaller again(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(WaitForKeyPrompt(again.Door(), kTerminalNoticePromptRow));
    again.Door().Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(again.Door(), TitlePromptRow()));
    ASSERT_TRUE(again.Send("  ", "You may not play anymore today."));
    ASSERT_TRUE(again.Door().WaitForExit());
}

// A new player's day is written with his turns: hanging up does not bring 150 more the same day.
TEST_F(SeveralNodesTest, ANewPlayerWhoHangsUpKeepsHisDay) {
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Send("m666", "You have 147 turns left."));
        ASSERT_TRUE(jane.HangUp());
    }
    EXPECT_EQ(Player(1).lastDateOn, TodaysDateText());
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsReturningPlayer());
    EXPECT_NE(jane.Door().Transcript().find("You have (147) turns left."), std::string::npos);
    ASSERT_TRUE(jane.Leave("q"));
}

// A caller killed by another node while he plays learns it at his next command; his own node writes
// nothing back that would undo the death or the robbery.
TEST_F(SeveralNodesTest, ACallerKilledOnAnotherNodeStaysDead) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    NodeCaller bill(game, 2, "Wild", "Bill");
    ASSERT_TRUE(bill.EnterAsNewPlayer("Bill"));
    ASSERT_TRUE(bill.Command("p48\r"));  // Bill keeps 2 men with him
    ASSERT_TRUE(jane.Send("a", "Attack Bill with 2 men. (y/n): "));
    ASSERT_TRUE(jane.Send("y", "(?=Help)"));
    ASSERT_NE(jane.Since().find("You steal 500 gold from the enemy."), std::string::npos) << jane.Since();
    EXPECT_TRUE(Player(2).killed);
    EXPECT_EQ(Player(1).gold, 1500);

    ASSERT_TRUE(bill.Send("y", "has happened since your last visit"));
    ASSERT_TRUE(bill.Door().WaitForText("Jane killed you and your, brave army in gun battle."));
    ASSERT_TRUE(bill.Send(" ", "Returning To BBS, Please Wait!"));
    ASSERT_TRUE(bill.Door().WaitForExit());
    EXPECT_EQ(bill.Door().ExitCode(), 0);
    const PlayerFields dead = Player(2);
    EXPECT_TRUE(dead.killed);
    EXPECT_EQ(dead.news[0], "Nothing.");  // shown to him once
    EXPECT_NE(game.Read("DH3.LOG").find("node=2 end reason=killed"), std::string::npos);
    ASSERT_TRUE(jane.Leave("q"));
    EXPECT_EQ(Player(1).gold, 1500);
    EXPECT_TRUE(Player(2).killed);
}

// The loser of an attack gives his gold to the player he attacked, who is online: that player's
// own later changes keep it.
TEST_F(SeveralNodesTest, GoldWonWhileOnlineIsKeptByTheWinnersNode) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    NodeCaller bill(game, 2, "Wild", "Bill");
    ASSERT_TRUE(bill.EnterAsNewPlayer("Bill"));
    ASSERT_TRUE(jane.Command("p48\r"));  // Jane attacks with 2 men
    ASSERT_TRUE(jane.Send("ay", "Returning To BBS, Please Wait!"));
    ASSERT_TRUE(jane.Door().WaitForExit());
    EXPECT_EQ(Player(2).gold, 2000);
    ASSERT_TRUE(bill.Command("c"));  // a prayer changes Bill's record on his own node
    ASSERT_TRUE(bill.Leave("q"));
    const PlayerFields winner = Player(2);
    EXPECT_GE(winner.gold, 2000);
    EXPECT_EQ(winner.turns, 149);
    EXPECT_EQ(winner.news[0], "You were attacked by Jane, but he didn't");
    EXPECT_TRUE(Player(1).killed);
    EXPECT_EQ(Player(1).gold, 0);
}

TEST_F(SeveralNodesTest, ACampStormedWhileItsOwnerIsInItsMenuStaysTaken) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    NodeCaller bill(game, 2, "Wild", "Bill");
    ASSERT_TRUE(bill.EnterAsNewPlayer("Bill"));
    ASSERT_TRUE(jane.Send("by", "name this camp: "));
    ASSERT_TRUE(jane.Command("Fort Jane\r"));
    ASSERT_TRUE(jane.Send("e", "[X] Exit Camp"));
    ASSERT_TRUE(bill.Send("ey", "[X] Exit Camp"));
    ASSERT_NE(bill.Since().find("Congratulations!  You won the battle!"), std::string::npos);
    ASSERT_TRUE(bill.Command("x"));
    ASSERT_EQ(CampsOf(game).at(0).owner, 2);
    ASSERT_TRUE(jane.Send("x", "Exit Camp"));
    ASSERT_TRUE(jane.Command(" "));  // answers the page prompt the menu's lines bring
    ASSERT_TRUE(jane.Leave("q"));
    ASSERT_TRUE(bill.Leave("q"));
    const std::vector<CampFields> camps = CampsOf(game);
    ASSERT_EQ(camps.size(), 1u);
    EXPECT_EQ(camps[0].owner, 2);
    EXPECT_EQ(Square(10, 1).campNumber, 1);
}

// Three callers build camps and leave guards at the same moment on three squares: every camp, guard
// and payment is in the files, whoever quits last.
TEST_F(SeveralNodesTest, ThreeNodesBuildingAndGuardingAtOnceKeepEverything) {
    std::vector<std::unique_ptr<NodeCaller>> callers;
    const char* names[] = {"Jane", "Bill", "Doc"};
    for (int node = 1; node <= 3; ++node) {
        callers.push_back(std::make_unique<NodeCaller>(game, node, "Caller", names[node - 1]));
        ASSERT_TRUE(callers.back()->EnterAsNewPlayer(names[node - 1]));
        // Each walks to a square of his own: columns 2, 3 and 4.
        ASSERT_TRUE(
            callers.back()->Send("m" + std::string(static_cast<std::size_t>(node), '6') + "\r", "(?=Help)"));
    }
    for (auto& caller : callers) caller->Door().Send("by");
    for (auto& caller : callers) caller->Door().Send("Camp\r");
    for (auto& caller : callers) caller->Door().Send("p20\r");
    for (auto& caller : callers) ASSERT_TRUE(caller->Send("", "are on guard."));
    for (auto& caller : callers) caller->Door().Send("q");
    for (auto& caller : callers) {
        ASSERT_TRUE(caller->Door().WaitForExit());
        EXPECT_EQ(caller->Door().ExitCode(), 0);
    }
    const std::vector<CampFields> camps = CampsOf(game);
    ASSERT_EQ(camps.size(), 3u);
    std::vector<bool> named(3, false);
    for (int number = 1; number <= 3; ++number) {
        const PlayerFields player = Player(number);
        EXPECT_EQ(player.gold, 800);
        EXPECT_EQ(player.men, 30);
        const SquareFields square = Square(10, player.yPosition);
        EXPECT_EQ(square.guardOwner, number);
        EXPECT_EQ(square.guardMen, 20);
        ASSERT_GE(square.campNumber, 1);
        ASSERT_LE(square.campNumber, 3);
        EXPECT_EQ(camps[static_cast<std::size_t>(square.campNumber - 1)].owner, number);
        named[static_cast<std::size_t>(square.campNumber - 1)] = true;
    }
    EXPECT_EQ(named, std::vector<bool>(3, true));
}

// The nightly run while a caller plays: its new gold, mercenaries and camp growth are in the files
// after the caller quits, and so is what the caller did.
TEST_F(SeveralNodesTest, TheMaintenanceRunBesideAVisitLosesNothing) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    ASSERT_TRUE(jane.Send("by", "name this camp: "));
    ASSERT_TRUE(jane.Command("Fort\r"));
    ASSERT_TRUE(jane.Command("y "));  // a cleared screen: no page prompt in the camp's menu
    ASSERT_TRUE(jane.Send("e", "[X] Exit Camp"));
    ASSERT_TRUE(jane.Send("l40\r", "You now have 10 with you."));
    ASSERT_TRUE(jane.Command("x"));
    PipeRunResult maintenance = RunWithPipes({ProgramPath("dh3maint"), "--quiet"}, game.Path(), "");
    ASSERT_TRUE(maintenance.finished);
    ASSERT_EQ(maintenance.exitCode, 0) << maintenance.errors;
    const std::string renewed = game.Read("DH3MAP.DAT");
    EXPECT_EQ(CampsOf(game).at(0).men, 41);  // 3 % of 40, rounded
    ASSERT_TRUE(jane.Send("m6\r", "(?=Help)"));
    ASSERT_TRUE(jane.Command("p5\r"));
    ASSERT_TRUE(jane.Leave("q"));
    const std::string map = game.Read("DH3MAP.DAT");
    for (int row = 1; row <= 22; ++row) {
        for (int column = 1; column <= 79; ++column) {
            if (row == 10 && column == 2) continue;  // Jane's guards
            ASSERT_EQ(ReadSquareOf(map, row, column), ReadSquareOf(renewed, row, column))
                << row << "," << column;
        }
    }
    EXPECT_EQ(Square(10, 2).guardMen, 5);
    EXPECT_EQ(CampsOf(game).at(0).men, 41);
}

TEST_F(SeveralNodesTest, TwoNodesQuittingAtTheSameInstantBothEndWell) {
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Leave("q"));
        NodeCaller bill(game, 2, "Wild", "Bill");
        ASSERT_TRUE(bill.EnterAsNewPlayer("Bill"));
        ASSERT_TRUE(bill.Leave("q"));
    }
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        NodeCaller jane(game, 1, "Calamity", "Jane");
        NodeCaller bill(game, 2, "Wild", "Bill");
        ASSERT_TRUE(jane.EnterAsReturningPlayer());
        ASSERT_TRUE(bill.EnterAsReturningPlayer());
        ASSERT_TRUE(jane.Command("m6\r"));
        ASSERT_TRUE(bill.Command("m2\r"));
        jane.Door().Send("q");
        bill.Door().Send("q");
        ASSERT_TRUE(jane.Door().WaitForExit());
        ASSERT_TRUE(bill.Door().WaitForExit());
        EXPECT_EQ(jane.Door().ExitCode(), 0);
        EXPECT_EQ(bill.Door().ExitCode(), 0);
    }
    EXPECT_EQ(Player(1).yPosition, 21);
    EXPECT_EQ(Player(2).xPosition, 22);  // the bottom row stops him
    EXPECT_EQ(game.Read("DH3.LOG").find("reason=error"), std::string::npos);
}

TEST_F(SeveralNodesTest, OneCallerEnteringOnTwoNodesAtOnceIsOnePlayer) {
    NodeCaller first(game, 1, "Calamity", "Jane");
    NodeCaller second(game, 2, "Calamity", "Jane");
    // Both nodes look for him before either has made him a player.
    for (NodeCaller* node : {&first, &second}) {
        ASSERT_TRUE(WaitForKeyPrompt(node->Door(), kTerminalNoticePromptRow));
        node->Door().Send(" ");
        ASSERT_TRUE(WaitForKeyPrompt(node->Door(), TitlePromptRow()));
        ASSERT_TRUE(node->Send(" n", "alias"));
    }
    ASSERT_TRUE(first.Send("Jane\ry", "Your Current Status"));
    ASSERT_TRUE(second.Send("Calamity\ry", "Your Current Status"));
    ASSERT_TRUE(first.Command(" "));
    ASSERT_TRUE(second.Command(" "));
    ASSERT_TRUE(first.Command("c"));
    ASSERT_TRUE(second.Command("c"));
    ASSERT_TRUE(first.Leave("q"));
    ASSERT_TRUE(second.Leave("q"));
    ASSERT_EQ(game.Read("DH3USER.DAT").size(), kPlayerRecordSize);
    EXPECT_EQ(Player(1).alias, "Jane");
    EXPECT_EQ(Player(1).turns, 148);  // both prayers were the one player's
}

}  // namespace
}  // namespace dh3::e2e
