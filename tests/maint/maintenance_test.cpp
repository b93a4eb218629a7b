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
    const std::pair<int, int> cases[] = {{16, 16}, {17, 18}, {50, 52}, {0, 0}, {100, 103}};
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
