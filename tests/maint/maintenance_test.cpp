#include "maint/maintenance.h"

#include <gtest/gtest.h>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "platform/local_console.h"
#include "platform/random.h"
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
    SetUp();
    SetRandomSeed(0);
    RunMaintenance();
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), first);
}

}  // namespace
}  // namespace dh3
