/*
 * Checks the player file of fixed 488-byte records, numbered from 1, through each way into it:
 * reading and writing one record by number, a scan of the whole file, finding a player or adding
 * one, and appending. Each test runs in the DoorTest fixture and builds its DH3USER.DAT by writing
 * records or raw bytes. It then checks the returned numbers, the records read back and the file's
 * size. A file that ends in part of a record is covered twice: a scan refuses it, and an append
 * writes over it.
 */
#include "common/player_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using PlayerFileTest = testing::DoorTest;

// Builds a record that differs from a default one only in UserName, so a test can tell records
// apart by name.
PlayerRecord Named(const std::string& name) {
    PlayerRecord player;
    player.UserName = name;
    return player;
}

TEST_F(PlayerFileTest, ReadingAMissingFileLeavesTheRecordAlone) {
    PlayerRecord player = Named("Kept");
    // A nonzero result reports the failed read, and the caller's record keeps the name it had.
    EXPECT_NE(ReadPlayer(player, 1), 0);
    EXPECT_EQ(player.UserName.Text(), "Kept");
}

TEST_F(PlayerFileTest, WritingRecord1CreatesAFileOfOneRecord) {
    WritePlayer(Named("First"), 1);
    // One record means the file is exactly one 488-byte slot long.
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

// However many records a scan reads at once, it gives them all in order, and part of a record at the
// end of the file is a read error once the whole ones before it are given.
TEST_F(PlayerFileTest, AScanReadingManyAtATimeGivesEveryPlayerAndRefusesAPartialEnd) {
    for (int i = 1; i <= 5; ++i) WritePlayer(Named("P" + std::to_string(i)), i);
    // Five whole records plus 100 bytes of a sixth, so the file's end falls inside a record.
    std::filesystem::resize_file("DH3USER.DAT", 5 * 488 + 100);
    // The read-ahead sizes include 1, sizes that divide 5 and sizes that don't, and the default,
    // so the partial tail is met at different points inside a batch.
    for (std::size_t readAhead : {std::size_t{1}, std::size_t{2}, std::size_t{5}, kPlayerScanReadAhead}) {
        SCOPED_TRACE("read ahead " + std::to_string(readAhead));
        PlayerFileScan scan(readAhead);
        ASSERT_EQ(scan.Open(), 0);
        PlayerRecord player;
        std::vector<std::pair<int, std::string>> seen;
        try {
            while (scan.Next(player)) seen.emplace_back(scan.Number(), player.UserName.Text());
            // Reached only if Next() returned false at the partial tail instead of throwing.
            ADD_FAILURE() << "a partial record was taken for the end";
        } catch (const RunTimeError& error) {
            // The partial record is reported as a RunTimeError with code 100, and only after all
            // five whole records have been given.
            EXPECT_EQ(error.Code(), 100);
        }
        EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                            {1, "P1"}, {2, "P2"}, {3, "P3"}, {4, "P4"}, {5, "P5"}}));
    }
}

// The look for a caller goes through the whole file; a new one is written after the last whole
// record, over part of one at the end.
TEST_F(PlayerFileTest, FindOrAppendFindsAnyPlayerAndAppendsOverAPartialEnd) {
    // Three more records than one read-ahead batch holds, so the search must cross at least one
    // batch boundary.
    const int count = static_cast<int>(kPlayerScanReadAhead) + 3;  // more than one read
    std::string players;
    for (int i = 1; i <= count; ++i) {
        const PlayerBytes bytes = EncodePlayer(Named("P" + std::to_string(i)));
        players.append(bytes.begin(), bytes.end());
    }
    // The temporary stream is flushed and closed at the end of this statement, before any lookup
    // opens the file; the 100 'x' bytes form a partial record.
    std::ofstream("DH3USER.DAT", std::ios::binary) << players << std::string(100, 'x');
    // Makes a predicate that matches a stored record by UserName; FindOrAppendPlayer calls it for
    // each stored record.
    const auto named = [](const std::string& name) {
        return [name](const PlayerRecord& stored) { return stored.UserName.Text() == name; };
    };
    // The first record, the last of the first batch, the first of the second batch and the last
    // whole record cover both edges of a read.
    for (int number :
         {1, static_cast<int>(kPlayerScanReadAhead), static_cast<int>(kPlayerScanReadAhead) + 1, count}) {
        PlayerRecord player = Named("Someone");
        // A match returns the stored number and overwrites the caller's record with the stored
        // one, so "Someone" becomes the stored name.
        EXPECT_EQ(FindOrAppendPlayer(named("P" + std::to_string(number)), player), number);
        EXPECT_EQ(player.UserName.Text(), "P" + std::to_string(number));
    }
    // Finding a player writes nothing: the size still includes the partial 100 bytes.
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), players.size() + 100);
    PlayerRecord newcomer = Named("New");
    EXPECT_EQ(FindOrAppendPlayer(named("New"), newcomer), count + 1);
    // The newcomer goes at count + 1, over the partial bytes: the size becomes count * 488 + 488,
    // and the 100-byte tail is gone.
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), players.size() + 488);
    PlayerRecord read;
    EXPECT_EQ(ReadPlayer(read, count + 1), 0);
    EXPECT_EQ(read.UserName.Text(), "New");
}

TEST_F(PlayerFileTest, AppendingGivesTheNextNumber) {
    EXPECT_EQ(AppendPlayer(Named("A")), 1);
    EXPECT_EQ(AppendPlayer(Named("B")), 2);
    // Two appended records occupy 2 x 488 = 976 bytes.
    EXPECT_EQ(std::filesystem::file_size("DH3USER.DAT"), 976u);
}

TEST_F(PlayerFileTest, ReadingBeyondTheEndIsARunTimeError) {
    WritePlayer(Named("Only"), 1);
    PlayerRecord player;
    // With one record stored, record 3 lies wholly past the end; this throws instead of returning
    // a nonzero result as a missing file does.
    EXPECT_THROW(ReadPlayer(player, 3), RunTimeError);
}

}  // namespace
}  // namespace dh3
