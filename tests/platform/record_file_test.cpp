#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/run_time_error.h"

namespace dh3 {
namespace {

class RecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() / ("dh3-records-" + std::to_string(::getpid()));
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(RecordFileTest, ResetReportsAMissingFileAsError2) {
    RecordFile file(path.string(), 4);
    EXPECT_EQ(file.Reset(), 2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RecordFileTest, RecordsAreReadAndWrittenByNumber) {
    RecordFile file(path.string(), 4);
    file.OpenOrCreate();
    const std::array<std::uint8_t, 4> first{1, 2, 3, 4}, second{5, 6, 7, 8};
    file.Write(first);
    file.Write(second);
    EXPECT_EQ(file.FileSize(), 2);
    file.Seek(1);
    std::array<std::uint8_t, 4> read{};
    file.Read(read);
    EXPECT_EQ(read, second);
    EXPECT_TRUE(file.Eof());
    file.Close();
    EXPECT_EQ(std::filesystem::file_size(path), 8u);
}

TEST_F(RecordFileTest, APartialRecordIsAReadErrorNamingTheFile) {
    std::ofstream(path, std::ios::binary) << "123456";
    RecordFile file(path.string(), 4);
    ASSERT_EQ(file.Reset(), 0);
    std::array<std::uint8_t, 4> read{};
    file.Read(read);
    EXPECT_FALSE(file.Eof());  // two bytes are left
    try {
        file.Read(read);
        FAIL() << "a short record was read";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), 100);
        EXPECT_EQ(error.FileName(), path.string());
        EXPECT_NE(std::string(error.what()).find("Runtime error 100"), std::string::npos);
    }
}

TEST_F(RecordFileTest, SeekingBeyondTheEndIsAnError) {
    RecordFile file(path.string(), 4);
    file.OpenOrCreate();
    EXPECT_NO_THROW(file.Seek(0));  // the end of an empty file is where it grows
    EXPECT_THROW(file.Seek(2), RunTimeError);
}

}  // namespace
}  // namespace dh3
