// Several programs changing the same records at the same moment, as the nodes of a BBS and the
// nightly maintenance run do: every change is kept, and no record is ever half written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/camp_file.h"
#include "common/locked_records.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "platform/clock.h"
#include "platform/text_file.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// Processes that wait for each other's locks wait in real time, not on the test's clock.
class ConcurrentChangesTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        DoorTest::SetUp();
        InstallClock(nullptr);
    }
};

// Runs `work` in `count` processes released at the same moment; true when every one of them ended
// with exit code 0 (an exception, a run-time error among them, is a failure).
bool RunAtOnce(int count, const std::function<void(int process)>& work) {
    int start[2];
    if (::pipe(start) != 0) return false;
    std::vector<pid_t> children;
    for (int process = 0; process < count; ++process) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            char go;
            int status = ::read(start[0], &go, 1) == 0 ? 0 : 2;  // the pipe closes for all at once
            try {
                work(process);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    bool allWell = true;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        allWell = allWell && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allWell;
}

TEST_F(ConcurrentChangesTest, ChangesOfOneRecordFromSeveralProcessesAreAllKept) {
    PlayerRecord player;
    player.Gold = 0;
    AppendPlayer(player);
    AppendPlayer(player);
    constexpr int kChanges = 400;
    ASSERT_TRUE(RunAtOnce(3, [](int process) {
        for (int change = 0; change < kChanges; ++change) {
            // Each process also holds the other record now and then, in the one order of all.
            LockedPlayer first(1);
            first->Gold += 1;
            first.Write();
            if (process == 0) {
                LockedPlayer second(2);
                second->Gold += 1;
                second.Write();
            }
        }
    }));
    PlayerRecord stored;
    ReadPlayer(stored, 1);
    EXPECT_EQ(stored.Gold, 3 * kChanges);
    ReadPlayer(stored, 2);
    EXPECT_EQ(stored.Gold, kChanges);
}

TEST_F(ConcurrentChangesTest, OneCallerEnteringOnTwoNodesAtOnceBecomesOnePlayer) {
    constexpr int kCallers = 150;
    ASSERT_TRUE(RunAtOnce(2, [](int) {
        for (int caller = 0; caller < kCallers; ++caller) {
            const std::string name = "Caller " + std::to_string(caller);
            PlayerRecord player;
            player.UserName = name;
            FindOrAppendPlayer([&name](const PlayerRecord& stored) { return stored.UserName.Text() == name; },
                               player);
        }
    }));
    EXPECT_EQ(std::filesystem::file_size(kPlayerFileName), kCallers * PlayerRecord::kSize);
    PlayerRecord player;
    for (int number = 1; number <= kCallers; ++number) {
        ReadPlayer(player, number);
        EXPECT_EQ(player.UserName.Text(), "Caller " + std::to_string(number - 1));
    }
}

TEST_F(ConcurrentChangesTest, TwoProgramsReplacingOneFileAtOnceEachWriteAWholeFile) {
    constexpr std::size_t kSize = 92114;
    ASSERT_TRUE(RunAtOnce(2, [](int process) {
        const std::vector<std::uint8_t> content(kSize, static_cast<std::uint8_t>('a' + process));
        for (int round = 0; round < 60; ++round) ReplaceFile("DH3MAP.DAT", content);
    }));
    const std::string map = ReadFile("DH3MAP.DAT");
    ASSERT_EQ(map.size(), kSize);
    EXPECT_EQ(map.find_first_not_of(map[0]), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find(".DH3MAP.DAT"), std::string::npos) << "left behind";
    }
}

// A camp no square names can only be one whose builder was stopped between writing it and writing
// the square: the next camp takes its place, and the maintenance run drops it.
TEST_F(ConcurrentChangesTest, ACampNoSquareNamesGivesWayToTheNextOne) {
    InitMapStore();
    MapCell square;
    square.CampNumber = 1;
    PutCell(square, 1, 1);
    SaveMap();
    CampRecord camp;
    camp.CampName = "named";
    AppendCamp(camp);
    camp.CampName = "stopped";
    AppendCamp(camp);
    {
        camp.CampName = "next";
        NewCamp next;
        EXPECT_EQ(next.Number(), 2);
        next.Add(camp);
    }
    EXPECT_EQ(CampCount(), 2);
    EXPECT_TRUE(DropUnnamedLastCamp());  // no square was written for the next one either
    EXPECT_EQ(CampCount(), 1);
    EXPECT_FALSE(DropUnnamedLastCamp());
    CampRecord stored;
    ReadCamp(1, stored);
    EXPECT_EQ(stored.CampName.Text(), "named");
    ReleaseMapStore();
}

}  // namespace
}  // namespace dh3
