/*
 * Drives the main menu with typed keys through the shared game fixture, then checks what it sent,
 * what it stored and how long it waited. Each test ends the menu with a quit key, which throws
 * ProgramExit.
 */
#include "game/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_helpers.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using MainMenuTest = testing::GameTest;

TEST_F(MainMenuTest, QuitWritesThePlayerWithTodaysDateAndLeavesTheMapAlone) {
    const std::string map = ReadFile("DH3MAP.DAT");
    // Both cases of the quit key are tried. InitMapStore runs again and earlier output is dropped,
    // so each pass checks only its own echo and message.
    for (const char* key : {"q", "Q"}) {
        InitMapStore();
        line->TakeSent();
        line->Type(key);
        EXPECT_THROW(MainMenu(), ProgramExit);
        EXPECT_EQ(Stored(1).LastDateOn.Text(), "03/05/26");
        EXPECT_EQ(ReadFile("DH3MAP.DAT"), map);  // every change of a square is written when made
        EXPECT_NE(line->sent.find("Q\x1b[1;31m=\x1b[1;37mQuit\r\n"), std::string::npos);
        EXPECT_NE(line->sent.find("Returning To BBS, Please Wait!\r\n"), std::string::npos);
    }
}

TEST_F(MainMenuTest, TheMenuShowsTurnsAndEchoesCommands) {
    Visit().CurrentPlayer.Turns = 0;
    SavePlayer();
    // Each typed key is read as a command until q ends the menu. Only the prompt showing zero
    // turns and the stats echo for y are checked.
    line->Type("xy q");
    EXPECT_THROW(MainMenu(), ProgramExit);
    const std::string& sent = line->sent;
    EXPECT_NE(
        sent.find("\x1b[14;1H\r\n\x1b[1;31mYou have (0) turns left.\r\n\x1b[1;37m\x16\x16 (?=Help) \x16\x16 "
                  "\x1b[1;36m> "),
        std::string::npos);
    EXPECT_NE(sent.find("Y\x1b[1;31m=\x1b[1;37mYour Stats\r\n"), std::string::npos);
    EXPECT_NE(sent.find("Your Current Status"), std::string::npos);
}

TEST_F(MainMenuTest, TheCryForHelpChangesNothing) {
    line->Type("hq");
    std::int64_t before = clock.MonotonicMs();
    EXPECT_THROW(MainMenu(), ProgramExit);
    EXPECT_NE(line->sent.find("HELP!! HELP!! HELP!!\r\n\x1b[1;31mNobody responds.\r\n"), std::string::npos);
    EXPECT_GE(clock.MonotonicMs() - before, 6000);  // the three cries take six seconds
    // The gold stays at the fixture's 1000, so the cry costs and gives nothing.
    EXPECT_EQ(Stored(1).Gold, 1000);
}

}  // namespace
}  // namespace dh3
