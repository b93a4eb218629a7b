/*
 * Checks the Round and Random helpers. Round takes halves away from zero, and draws lie in [0, 1)
 * and repeat from one seed. Rounding a scaled draw gives a known spread, and a fixed seed can come
 * from the DH3_SEED environment variable.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dh3 {
namespace {

TEST(Random, RoundGoesHalfAwayFromZero) {
    EXPECT_EQ(Round(0.5), 1);
    EXPECT_EQ(Round(1.49), 1);
    EXPECT_EQ(Round(2.5), 3);
    EXPECT_EQ(Round(-0.5), -1);
    EXPECT_EQ(Round(0.48), 0);
}

TEST(Random, DrawsAreInTheUnitIntervalAndRepeatFromTheSameSeed) {
    SetRandomSeed(1234);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        double value = Random();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        first.push_back(value);
    }
    SetRandomSeed(1234);
    for (double value : first) EXPECT_EQ(Random(), value);
}

// A draw in [0, 10) rounds to 0 only below 0.5 and to 10 only from 9.5 up, each half a unit wide,
// so both ends expect 5%. An inner value such as 1 covers [0.5, 1.5) and expects 10%.
TEST(Random, RoundOfRandomTimesNHasHalfChancesAtTheEnds) {
    SetRandomSeed(99);
    const int draws = 200000;
    int zeros = 0, ones = 0, tens = 0;
    for (int i = 0; i < draws; ++i) {
        auto value = Round(Random() * 10);
        zeros += value == 0;
        ones += value == 1;
        tens += value == 10;
    }
    EXPECT_NEAR(zeros / double(draws), 0.05, 0.005);
    EXPECT_NEAR(ones / double(draws), 0.10, 0.005);
    EXPECT_NEAR(tens / double(draws), 0.05, 0.005);
}

TEST(Random, AFixedSeedFromTheEnvironmentCountsTheSeedings) {
    ::setenv("DH3_SEED", "40", 1);
    // Reset first, so this run's seedings are counted from none. The first Randomize then takes 40
    // itself and the second 41, each seeding adding one to the fixed value.
    ResetRandomize();
    Randomize();
    EXPECT_EQ(RandomSeed(), 40u);
    Randomize();
    EXPECT_EQ(RandomSeed(), 41u);
    ::unsetenv("DH3_SEED");
}

}  // namespace
}  // namespace dh3
