/*
 * Checks the 53-byte encoding of a map square and the in-memory map store. It covers cells copied
 * in and out by row and column, rows off the map being ignored, and DH3MAP.DAT being saved and
 * loaded byte for byte. Marked gives each square values drawn from its row and column, so a cell
 * put or read at the wrong place shows up as a mismatch.
 */
#include "common/map_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

MapCell Marked(int row, int column) {
    MapCell cell;
    cell.Terrain = static_cast<std::uint8_t>((row + column) % 11);
    cell.ExitUp = static_cast<std::uint8_t>(row);
    cell.AreaGold = row * 100 + column;
    cell.CampNumber = column;
    cell.GuardOwner = static_cast<std::int16_t>(-row);
    cell.GuardMen = 5;
    cell.LastCowboy = "Nobody";
    return cell;
}

TEST(MapCell, FieldsSitAtTheirOffsets) {
    MapCell cell;
    cell.Terrain = 10;
    cell.ExitUp = 1;
    cell.ExitDown = 2;
    cell.ExitRight = 3;
    cell.ExitLeft = 4;
    cell.AreaGold = 250;
    cell.CampNumber = 7;
    cell.GuardOwner = 4;
    cell.GuardMen = 0x010203;
    cell.LastCowboy = "Nobody";
    MapCellBytes bytes = EncodeMapCell(cell);
    // Little-endian layout: terrain, then four exits, AreaGold in bytes 5 to 8, CampNumber in 9 to
    // 12, GuardOwner as two bytes in 13 and 14, and GuardMen 0x010203 as 3, 2, 1, 0 in bytes 15 to
    // 18.
    EXPECT_EQ((std::vector<int>(bytes.begin(), bytes.begin() + 19)),
              (std::vector<int>{10, 1, 2, 3, 4, 250, 0, 0, 0, 7, 0, 0, 0, 4, 0, 3, 2, 1, 0}));
    // The name is a length byte (6) followed by its characters from byte 20; byte 52 is the last
    // byte of the record.
    EXPECT_EQ(bytes[19], 6);
    EXPECT_EQ(std::string(&bytes[20], &bytes[26]), "Nobody");
    EXPECT_EQ(bytes[52], 0);
    EXPECT_EQ(DecodeMapCell(bytes), cell);
}

class MapStoreTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        InitMapStore();
    }
    void TearDown() override {
        ReleaseMapStore();
        testing::DoorTest::TearDown();
    }
    void FillStore() {
        for (int row = 1; row <= kMapRowCount; ++row) {
            for (int column = 1; column <= kMapColumnCount; ++column)
                PutCell(Marked(row, column), row, column);
        }
    }
};

TEST_F(MapStoreTest, SquaresAreCopiedInAndOut) {
    FillStore();
    MapCell cell;
    GetCell(cell, 11, 79);
    EXPECT_EQ(cell, Marked(11, 79));
    GetCell(cell, 12, 1);
    EXPECT_EQ(cell, Marked(12, 1));
}

TEST_F(MapStoreTest, RowsOffTheMapAreLeftAlone) {
    FillStore();
    MapCell buffer = Marked(99, 99);
    // Rows 0 and 23 lie outside the map: reading leaves the buffer unchanged, and writing must not
    // touch row 1.
    for (int row : {0, 23}) {
        GetCell(buffer, row, 5);
        EXPECT_EQ(buffer, Marked(99, 99));
        PutCell(buffer, row, 5);
    }
    MapCell first;
    GetCell(first, 1, 5);
    EXPECT_EQ(first, Marked(1, 5));
}

TEST_F(MapStoreTest, SaveThenLoadKeepsEveryByte) {
    FillStore();
    // Leftover bytes behind a shorter name survive a save and a load.
    MapCellBytes bytes = EncodeMapCell(Marked(3, 3));
    // Bytes 26 to 51 lie after the six-letter name, inside its field.
    for (std::size_t i = 26; i < 52; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    PutCell(DecodeMapCell(bytes), 3, 3);
    SaveMap();
    // 92114 bytes are 1738 records of 53. Record (row - 1) × 79 + (column - 1) gives 1737 for row
    // 22, column 79.
    EXPECT_EQ(std::filesystem::file_size("DH3MAP.DAT"), 92114u);
    EXPECT_FALSE(std::filesystem::exists("DH3MAP.DAT.new"));
    const std::string saved = ReadFile("DH3MAP.DAT");
    // Record 1737 is row 22, column 79.
    EXPECT_EQ(DecodeMapCell(*reinterpret_cast<const MapCellBytes*>(saved.data() + 1737 * 53)),
              Marked(22, 79));

    // A fresh store loaded from the file must hand back the exact bytes, and saving it again must
    // give an identical file.
    InitMapStore();
    LoadMap();
    MapCell cell;
    GetCell(cell, 3, 3);
    EXPECT_EQ(EncodeMapCell(cell), bytes);
    SaveMap();
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), saved);
}

TEST_F(MapStoreTest, AMissingOrShortMapIsARunTimeError) {
    try {
        LoadMap();
        FAIL();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_EQ(error.FileName(), "DH3MAP.DAT");
    }
    // A file one record short is refused with code 100, where a missing one gave code 2 and the
    // file name.
    WriteFile("DH3MAP.DAT", std::string(92114 - 53, '\0'));
    try {
        LoadMap();
        FAIL();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 100);
    }
}

}  // namespace
}  // namespace dh3
