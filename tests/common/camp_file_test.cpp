/*
 * Checks the camp file on disk through AppendCamp, CampCount, NextCampNumber and ReadCamp, each
 * test starting in DoorTest's directory. The sizes show that a camp record takes 76 bytes and that
 * a new number is one more than the whole records already stored.
 */
#include "common/camp_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using CampFileTest = testing::DoorTest;

CampRecord Named(const std::string& name) {
    CampRecord camp;
    camp.CampName = name;
    return camp;
}

TEST_F(CampFileTest, WithoutAFileTheNextNumberIs1AndTheFileIsCreatedEmpty) {
    EXPECT_EQ(CampCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(kCampFileName));  // counting alone creates nothing
    EXPECT_EQ(NextCampNumber(), 1);
    // Unlike CampCount, NextCampNumber creates an empty file when there is none.
    ASSERT_TRUE(std::filesystem::exists(kCampFileName));
    EXPECT_EQ(std::filesystem::file_size(kCampFileName), 0u);
}

TEST_F(CampFileTest, AppendingGivesTheNextNumbersInBuildingOrder) {
    EXPECT_EQ(AppendCamp(Named("First")), 1);
    EXPECT_EQ(std::filesystem::file_size(kCampFileName), 76u);
    EXPECT_EQ(NextCampNumber(), 2);
    EXPECT_EQ(AppendCamp(Named("Second")), 2);
    EXPECT_EQ(CampCount(), 2);
    CampRecord read;
    EXPECT_EQ(ReadCamp(2, read), 0);
    EXPECT_EQ(read.CampName.Text(), "Second");
}

TEST_F(CampFileTest, APartialRecordAtTheEndIsNotACamp) {
    AppendCamp(Named("Whole"));
    WriteFile(kCampFileName, ReadFile(kCampFileName) + std::string(30, 'x'));
    EXPECT_EQ(CampCount(), 1);
    EXPECT_EQ(AppendCamp(Named("Next")), 2);
    // The 30 stray bytes don't count, and the second camp is written at byte 76, over them: 2 × 76
    // gives 152, not 106 + 76.
    EXPECT_EQ(std::filesystem::file_size(kCampFileName), 152u);
}

TEST_F(CampFileTest, ReadingWithoutAFileLeavesTheRecordAlone) {
    CampRecord camp = Named("Kept");
    // ReadCamp reports a missing file with a nonzero result instead of throwing, while reading
    // past the end of an existing file throws.
    EXPECT_NE(ReadCamp(1, camp), 0);
    EXPECT_EQ(camp.CampName.Text(), "Kept");
    EXPECT_FALSE(std::filesystem::exists(kCampFileName));
}

TEST_F(CampFileTest, ReadingBeyondTheEndIsARunTimeError) {
    AppendCamp(Named("Only"));
    CampRecord camp;
    EXPECT_THROW(ReadCamp(2, camp), RunTimeError);
    EXPECT_THROW(ReadCamp(3, camp), RunTimeError);
}

}  // namespace
}  // namespace dh3
