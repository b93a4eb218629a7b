// Two processes adding records to the same file at the same moment, as two nodes do when two
// callers build camps or log in for the first time together.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/camp_file.h"
#include "common/player_file.h"
#include "platform/clock.h"
#include "platform/record_file.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// Processes that wait for each other's locks wait in real time, not on the test's clock.
class ConcurrentAppendTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        DoorTest::SetUp();
        InstallClock(nullptr);
    }
};

constexpr int kAppendsPerProcess = 2000;

struct Child {
    pid_t pid;
    int results;  // read end of the pipe on which the child sends its numbers
};

// Starts a process that waits on `start`, then appends kAppendsPerProcess records tagged with
// `writer`, sending each number it got back on a pipe.
Child StartWriter(int start, int writer, const std::function<int(int writer, int index)>& append) {
    int results[2];
    EXPECT_EQ(::pipe(results), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(results[0]);
        char go;
        int status = ::read(start, &go, 1) == 1 ? 0 : 2;
        try {
            for (int index = 0; index < kAppendsPerProcess && status == 0; ++index) {
                int number = append(writer, index);
                if (::write(results[1], &number, sizeof number) != sizeof number) status = 3;
            }
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    ::close(results[1]);
    return Child{pid, results[0]};
}

// Runs two writers released at the same moment; returns the numbers each got.
std::vector<std::vector<int>> RunTwoWriters(const std::function<int(int writer, int index)>& append) {
    int start[2];
    EXPECT_EQ(::pipe(start), 0);
    std::vector<Child> children = {StartWriter(start[0], 0, append), StartWriter(start[0], 1, append)};
    ::close(start[0]);
    EXPECT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);
    std::vector<std::vector<int>> numbers;
    for (const Child& child : children) {
        std::vector<int> got;
        int number;
        while (::read(child.results, &number, sizeof number) == sizeof number) got.push_back(number);
        ::close(child.results);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        numbers.push_back(got);
    }
    return numbers;
}

std::string Tag(int writer, int index) {
    return std::to_string(writer) + ":" + std::to_string(index);
}

// Every number from 1 to the total is handed out exactly once, and record n holds what its writer
// wrote under n.
void ExpectDistinctNumbersAndWholeRecords(const std::vector<std::vector<int>>& numbers,
                                          const std::function<std::string(int number)>& storedTag) {
    std::set<int> all;
    for (int writer = 0; writer < 2; ++writer) {
        ASSERT_EQ(numbers[writer].size(), static_cast<std::size_t>(kAppendsPerProcess));
        for (int index = 0; index < kAppendsPerProcess; ++index) {
            const int number = numbers[writer][index];
            all.insert(number);
            EXPECT_EQ(storedTag(number), Tag(writer, index)) << "record " << number;
        }
    }
    EXPECT_EQ(all.size(), 2u * kAppendsPerProcess);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kAppendsPerProcess);
}

TEST_F(ConcurrentAppendTest, TwoNodesBuildingCampsGetDifferentNumbers) {
    auto numbers = RunTwoWriters([](int writer, int index) {
        CampRecord camp;
        camp.CampName = Tag(writer, index);
        return AppendCamp(camp);
    });
    EXPECT_EQ(CampCount(), 2 * kAppendsPerProcess);
    ExpectDistinctNumbersAndWholeRecords(numbers, [](int number) {
        CampRecord camp;
        ReadCamp(number, camp);
        return camp.CampName.Text();
    });
}

TEST_F(ConcurrentAppendTest, TwoNodesCreatingPlayersGetDifferentNumbers) {
    auto numbers = RunTwoWriters([](int writer, int index) {
        PlayerRecord player;
        player.UserName = Tag(writer, index);
        return AppendPlayer(player);
    });
    ExpectDistinctNumbersAndWholeRecords(numbers, [](int number) {
        PlayerRecord player;
        ReadPlayer(player, number);
        return player.UserName.Text();
    });
}

// Another node holds the file locked between its count and its write: an append started meanwhile
// must wait and count again after that write, not take the same number.
void ExpectAppendWaitsForTheLock(const char* fileName, std::size_t recordSize,
                                 const std::function<int()>& append) {
    int results[2], start[2];
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(start), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(results[0]);
        ::close(start[1]);
        int number = 0;
        char go;
        try {
            if (::read(start[0], &go, 1) == 1) number = append();
        } catch (...) {
        }
        ::_exit(::write(results[1], &number, sizeof number) == sizeof number ? 0 : 1);
    }
    ::close(results[1]);
    ::close(start[0]);
    // The lock is taken after the fork: a lock belongs to the open file, which a child would share.
    RecordFile holder(fileName, recordSize);
    holder.OpenOrCreate();
    holder.Lock();
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[1]);
    ::usleep(200 * 1000);  // time for the append to reach the lock; a late one would pass all the same
    holder.Seek(holder.FileSize());
    holder.Write(std::vector<std::uint8_t>(recordSize, 0));
    holder.Close();
    int number = 0;
    EXPECT_EQ(::read(results[0], &number, sizeof number), static_cast<ssize_t>(sizeof number));
    ::close(results[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(number, 2);
}

TEST_F(ConcurrentAppendTest, ACampAppendWaitsForAnotherNodesLock) {
    ExpectAppendWaitsForTheLock(kCampFileName, CampRecord::kSize, [] { return AppendCamp(CampRecord{}); });
    EXPECT_EQ(CampCount(), 2);
}

TEST_F(ConcurrentAppendTest, APlayerAppendWaitsForAnotherNodesLock) {
    ExpectAppendWaitsForTheLock(kPlayerFileName, PlayerRecord::kSize,
                                [] { return AppendPlayer(PlayerRecord{}); });
    EXPECT_EQ(std::filesystem::file_size(kPlayerFileName), 2 * PlayerRecord::kSize);
}

}  // namespace
}  // namespace dh3
