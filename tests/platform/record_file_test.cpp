#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"
#include "tests/support/fake_clock.h"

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

// A scan reads ahead as many records as it is told, and gives them one by one in order whatever the
// number read at once; part of a record at the end is not a record but is told apart from the end.
TEST_F(RecordFileTest, AScanGivesEveryWholeRecordInOrderWhateverItReadsAhead) {
    struct Case {
        std::string content;
        std::size_t readAhead;
        bool partialEnd;
    };
    const std::string five = "aaaabbbbccccddddeeee";
    for (const Case& c : {Case{five, 1, false}, Case{five, 2, false}, Case{five, 5, false},
                          Case{five, 8, false}, Case{five + "ff", 1, true}, Case{five + "ff", 2, true},
                          Case{five + "ff", 6, true}, Case{"", 3, false}, Case{"gg", 3, true}}) {
        SCOPED_TRACE("read ahead " + std::to_string(c.readAhead) + " of \"" + c.content + "\"");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        RecordFile file(path.string(), 4);
        ASSERT_EQ(file.Reset(), 0);
        RecordScan scan(file, c.readAhead);
        std::string seen;
        for (auto record = scan.Next(); !record.empty(); record = scan.Next()) {
            ASSERT_EQ(record.size(), 4u);
            seen.append(record.begin(), record.end());
            EXPECT_EQ(scan.Count() * 4, static_cast<std::int64_t>(seen.size()));
        }
        EXPECT_EQ(seen, c.content.substr(0, c.content.size() / 4 * 4));
        EXPECT_EQ(scan.PartialEnd(), c.partialEnd);
        EXPECT_TRUE(scan.Next().empty());  // the end stays the end
        scan.Restart();
        EXPECT_EQ(scan.Count(), 0);
        EXPECT_EQ(scan.Next().empty(), c.content.size() < 4);
    }
}

TEST_F(RecordFileTest, RecordsAreReadAndWrittenManyAtATime) {
    std::ofstream(path, std::ios::binary) << "aaaabbbbccccdd";
    RecordFile file(path.string(), 4);
    ASSERT_EQ(file.Reset(), 0);
    const std::string changed = "BBBBCCCC";
    file.WriteRecords(1, std::span(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size()));
    std::array<std::uint8_t, 12> read{};
    EXPECT_EQ(file.ReadRecords(1, read), 10u);  // the file ends in part of a record
    EXPECT_EQ(std::string(read.begin(), read.begin() + 10), "BBBBCCCCdd");
    EXPECT_EQ(file.ReadRecords(4, read), 0u);
    const std::string half = "xx";
    EXPECT_THROW(file.WriteRecords(0, std::span(reinterpret_cast<const std::uint8_t*>(half.data()), 2)),
                 RunTimeError);
    file.Close();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "aaaaBBBBCCCCdd");
}

// Another program's lock: OFD locks of two opens conflict even in one process, as two programs'
// do. The wait for it is bounded by the clock's timer and by a termination signal.
class RecordLockWaitTest : public RecordFileTest {
  protected:
    void SetUp() override {
        RecordFileTest::SetUp();
        std::ofstream(path, std::ios::binary) << std::string(40, 'x');
        holder.emplace(path.string(), 4);
        waiter.emplace(path.string(), 4);
        ASSERT_EQ(holder->Reset(), 0);
        ASSERT_EQ(waiter->Reset(), 0);
        InstallClock(&clock);
    }
    void TearDown() override {
        InstallClock(nullptr);
        ClearTerminationRequest();
        holder.reset();
        waiter.reset();
        RecordFileTest::TearDown();
    }
    // Asks for the waiter's lock; the exception that ended the wait, if any.
    std::optional<LockNotGranted> Ask(std::int64_t first, std::int64_t count, bool exclusive,
                                      int waitMs = kLockWaitMs) {
        try {
            waiter->LockRecords(first, count, exclusive, waitMs);
            return std::nullopt;
        } catch (const LockNotGranted& notGranted) {
            return notGranted;
        }
    }

    testing::FakeClock clock;
    std::optional<RecordFile> holder;
    std::optional<RecordFile> waiter;
};

TEST_F(RecordLockWaitTest, ALockHeldElsewhereIsGivenUpAfterTheWaitNamingTheRecords) {
    holder->LockRecords(3, 1, true);
    const std::int64_t start = clock.MonotonicMs();
    const std::optional<LockNotGranted> refused = Ask(3, 1, true);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Interrupted());
    EXPECT_EQ(refused->Detail(), path.string() + " record 4");
    EXPECT_GE(clock.MonotonicMs() - start, kLockWaitMs);
    EXPECT_LT(clock.MonotonicMs() - start, kLockWaitMs + 100);
    // The whole file and a range name what they asked for; without a wait the answer comes at once.
    const std::int64_t again = clock.MonotonicMs();
    EXPECT_EQ(Ask(0, 0, false, 0)->Detail(), path.string() + " whole file");
    EXPECT_EQ(Ask(2, 3, true, 0)->Detail(), path.string() + " records 3-5");
    EXPECT_EQ(clock.MonotonicMs(), again);
}

TEST_F(RecordLockWaitTest, LocksThatDoNotConflictAreGrantedWithoutWaiting) {
    holder->LockRecords(3, 1, false);
    const std::int64_t start = clock.MonotonicMs();
    EXPECT_FALSE(Ask(3, 1, false));  // two readers
    EXPECT_FALSE(Ask(4, 1, true));   // the next record
    EXPECT_FALSE(Ask(0, 3, true));
    EXPECT_EQ(clock.MonotonicMs(), start);
    EXPECT_TRUE(Ask(3, 1, true, 0));  // a writer waits for the reader
}

TEST_F(RecordLockWaitTest, ATerminationSignalEndsTheWaitAtOnce) {
    holder->LockRecords(0, 0, true);
    RequestTermination(SIGHUP);
    const std::int64_t start = clock.MonotonicMs();
    const std::optional<LockNotGranted> refused = Ask(5, 1, true);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->Interrupted());
    EXPECT_LE(clock.MonotonicMs() - start, 1);
    // A lock that is free is still granted: the program ends at its next look at the signal.
    holder->Unlock();
    EXPECT_FALSE(Ask(5, 1, true));
}

TEST_F(RecordLockWaitTest, TheLockIsTakenWhenItsHolderLetsItGo) {
    InstallClock(nullptr);  // real time: the holder lets go from another thread
    holder->LockRecords(2, 1, true);
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder->Unlock();
    });
    const std::optional<LockNotGranted> refused = Ask(2, 1, true);
    release.join();
    EXPECT_FALSE(refused);
}

}  // namespace
}  // namespace dh3
