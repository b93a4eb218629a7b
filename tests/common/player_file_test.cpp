#include "common/player_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using PlayerFileTest = testing::DoorTest;

PlayerRecord Named(const std::string& name) {
    PlayerRecord player;
    player.UserName = name;
    return player;
}

TEST_F(PlayerFileTest, ReadingAMissingFileLeavesTheRecordAlone) {
    PlayerRecord player = Named("Kept");
    EXPECT_NE(ReadPlayer(player, 1), 0);
    EXPECT_EQ(player.UserName.Text(), "Kept");
}

TEST_F(PlayerFileTest, WritingRecord1CreatesAFileOfOneRecord) {
    WritePlayer(Named("First"), 1);
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), 488u);
    PlayerRecord read;
    EXPECT_EQ(ReadPlayer(read, 1), 0);
    EXPECT_EQ(read.UserName.Text(), "First");
}

TEST_F(PlayerFileTest, AScanYieldsTheRecordsInOrderWithTheirNumbers) {
    for (int i = 1; i <= 3; ++i) WritePlayer(Named("P" + std::to_string(i)), i);
    PlayerFileScan scan;
    ASSERT_EQ(scan.Open(), 0);
    PlayerRecord player;
    std::vector<std::pair<int, std::string>> seen;
    while (scan.Next(player)) seen.emplace_back(scan.Number(), player.UserName.Text());
    scan.Close();
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{1, "P1"}, {2, "P2"}, {3, "P3"}}));
}

TEST_F(PlayerFileTest, AppendingGivesTheNextNumber) {
    EXPECT_EQ(AppendPlayer(Named("A")), 1);
    EXPECT_EQ(AppendPlayer(Named("B")), 2);
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), 976u);
}

TEST_F(PlayerFileTest, ReadingBeyondTheEndIsARunTimeError) {
    WritePlayer(Named("Only"), 1);
    PlayerRecord player;
    EXPECT_THROW(ReadPlayer(player, 3), RunTimeError);
}

}  // namespace
}  // namespace dh3
