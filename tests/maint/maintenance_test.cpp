#include "maint/maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/record_file.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

TEST(Maintenance, CampsGrowByThreePercentRoundedHalfAwayFromZero) {
    // A huge camp stops at the largest count its record holds.
    const std::pair<int, int> cases[] = {
        {16, 16}, {17, 18}, {50, 52}, {0, 0}, {100, 103}, {2100000000, 2147483647}, {2147483647, 2147483647}};
    for (auto [before, after] : cases) EXPECT_EQ(GrownCampMen(before), after) << before;
}

TEST(Maintenance, SquaresWithoutMenLoseTheirOwnerAndGuardedOnesKeepEverything) {
    SetRandomSeed(1);
    for (int i = 0; i < 5000; ++i) {
        MapCell guarded;
        guarded.GuardOwner = 4;
        guarded.GuardMen = 30;
        guarded.AreaGold = 5000;
        RenewSquare(guarded);
        ASSERT_EQ(guarded.GuardOwner, 4);
        ASSERT_EQ(guarded.GuardMen, 30);
        ASSERT_TRUE(guarded.AreaGold == 5000 || (guarded.AreaGold >= 0 && guarded.AreaGold <= 250));

        MapCell empty;
        empty.GuardOwner = 4;
        RenewSquare(empty);
        ASSERT_EQ(empty.GuardOwner, 0);
        ASSERT_GE(empty.GuardMen, 0);
        ASSERT_LE(empty.GuardMen, 200);
    }
}

TEST(Maintenance, NewGoldAndMercenariesComeAtTheirChances) {
    SetRandomSeed(5);
    const int squares = 100000;
    int gold = 0, mercenaries = 0;
    for (int i = 0; i < squares; ++i) {
        MapCell square;
        square.AreaGold = -1;  // so a renewal to 0 still shows
        RenewSquare(square);
        gold += square.AreaGold >= 0;
        mercenaries += square.GuardMen > 0;
    }
    EXPECT_NEAR(gold / double(squares), 0.055, 0.004);
    EXPECT_NEAR(mercenaries / double(squares), 0.015 * 399 / 400, 0.002);  // 0 men now and then
}

class MaintenanceRunTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        InitMapStore();
        for (int row = 1; row <= kMapRowCount; ++row) {
            for (int column = 1; column <= kMapColumnCount; ++column) PutCell(MapCell{}, row, column);
        }
        // Camps 1 to 3 stand on the first squares, as every camp stands on the square naming it.
        for (int number = 1; number <= 3; ++number) {
            MapCell square;
            square.CampNumber = number;
            PutCell(square, 1, number);
        }
        SaveMap();
        ReleaseMapStore();
    }
    // Every square of the map as the file holds it, in the map's order.
    std::vector<MapCell> Squares() const {
        const std::string bytes = ReadFile(kMapFileName);
        std::vector<MapCell> squares;
        for (std::size_t offset = 0; offset + MapCell::kSize <= bytes.size(); offset += MapCell::kSize) {
            MapCellBytes cell;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), MapCell::kSize, cell.begin());
            squares.push_back(DecodeMapCell(cell));
        }
        return squares;
    }
    // Gives every square an owner, and men to every third one.
    void OwnEverySquare() {
        InitMapStore();
        LoadMap();
        for (int row = 1; row <= kMapRowCount; ++row) {
            for (int column = 1; column <= kMapColumnCount; ++column) {
                MapCell square;
                GetCell(square, row, column);
                square.GuardOwner = 7;
                square.GuardMen = (row + column) % 3 == 0 ? 5 : 0;
                PutCell(square, row, column);
            }
        }
        SaveMap();
        ReleaseMapStore();
    }
    std::string Progress() const {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += Row(row);
        return text;
    }
};

TEST_F(MaintenanceRunTest, WithoutCampsTheLineEndsInDone) {
    RunMaintenance();
    EXPECT_EQ(Progress(), "Running Maint." + std::string(1738, '.') + ".Done!");
    EXPECT_EQ(ReadFile("DH3MAP.DAT").size(), 92114u);
}

TEST_F(MaintenanceRunTest, EveryCampGrowsAndGetsItsDot) {
    for (int men : {16, 17, 50}) {
        CampRecord camp;
        camp.CampName = "Fort";
        camp.CampMen = men;
        AppendCamp(camp);
    }
    RunMaintenance();
    EXPECT_EQ(Progress(), "Running Maint." + std::string(1738 + 3, '.') + ".Done!");
    CampRecord camp;
    std::vector<int> men;
    for (int number = 1; number <= 3; ++number) {
        ReadCamp(number, camp);
        men.push_back(camp.CampMen);
        EXPECT_EQ(camp.CampName.Text(), "Fort");
    }
    EXPECT_EQ(men, (std::vector<int>{16, 18, 52}));
}

// A camp no square names is one whose building was stopped between its two writes: nobody can
// reach it, and the run drops it rather than let it grow.
TEST_F(MaintenanceRunTest, ALastCampThatNoSquareNamesIsDropped) {
    for (int men : {10, 20, 30, 40}) {
        CampRecord camp;
        camp.CampMen = men;
        AppendCamp(camp);
    }
    RunMaintenance();
    EXPECT_EQ(CampCount(), 3);
    EXPECT_EQ(Progress(), "Running Maint." + std::string(1738 + 3, '.') + ".Done!");
}

TEST_F(MaintenanceRunTest, TheSameMapGetsTheSameRenewalEveryRun) {
    SetRandomSeed(0);
    RunMaintenance();
    const std::string first = ReadFile("DH3MAP.DAT");
    TearDown();  // a fresh directory, left as the next test needs it
    SetUp();
    SetRandomSeed(0);
    RunMaintenance();
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), first);
}

// The run reads and writes the map in larger pieces, but the squares still draw their random
// numbers one after another in the map's order: the same seed renews them exactly as one square at
// a time would.
TEST_F(MaintenanceRunTest, TheSquaresAreRenewedInTheMapsOrder) {
    OwnEverySquare();
    std::vector<MapCell> expected = Squares();
    ASSERT_EQ(expected.size(), 1738u);
    SetRandomSeed(3);
    for (MapCell& square : expected) RenewSquare(square);
    SetRandomSeed(3);
    EXPECT_TRUE(RunMaintenance().Complete());
    EXPECT_TRUE(Squares() == expected);
}

// Another program keeps one square locked (a door stopped in the middle of a step): every other
// square is renewed, those of its row too, and the run names that one square alone.
TEST_F(MaintenanceRunTest, ASquareKeptLockedIsTheOnlyOneLeftOutOfItsRow) {
    OwnEverySquare();
    const std::int64_t held = 5 * kMapColumnCount + 16;  // row 6, column 17
    RecordFile holder(kMapFileName, MapCell::kSize);
    ASSERT_EQ(holder.Reset(), 0);
    holder.LockRecords(held, 1, true);
    const MaintenanceReport report = RunMaintenance();
    EXPECT_EQ(report.lockedSquares, std::vector<std::int64_t>{held});
    EXPECT_EQ(DescribeUndone(report),
              std::vector<std::string>{"square row 6 column 17 (DH3MAP.DAT record 412) stayed locked by "
                                       "another program: not renewed"});
    EXPECT_EQ(Progress(), "Running Maint." + std::string(1737, '.') + ".Done!");
    const std::vector<MapCell> squares = Squares();
    for (std::size_t index = 0; index < squares.size(); ++index) {
        const auto row = static_cast<int>(index) / kMapColumnCount + 1;
        const auto column = static_cast<int>(index) % kMapColumnCount + 1;
        const bool guarded = (row + column) % 3 == 0;  // kept its men and its owner
        const bool owned = squares[index].GuardOwner == 7;
        if (static_cast<std::int64_t>(index) == held) {
            EXPECT_TRUE(owned) << "the held square was changed";
        } else {
            EXPECT_EQ(owned, guarded) << "square " << index + 1;
        }
    }
}

}  // namespace
}  // namespace dh3
