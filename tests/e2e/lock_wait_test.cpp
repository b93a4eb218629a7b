// A program stopped while it holds a record lock (a terminal held with Ctrl-S, SIGSTOP, a slow
// disk) wedges no other node: a door waiting behind it ends at once on a hang-up, gives up the
// action after the lock wait and plays on, and dh3maint finishes the rest of its run and says what
// it could not do.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/node_caller.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/square_bytes.h"

namespace dh3::e2e {
namespace {

constexpr int kSquareSize = 53;
constexpr int kMapColumns = 79;
// The door's clock runs this many times fast, so the ten seconds of a lock wait take one.
const std::map<std::string, std::string> kFastLockWait{{"DH3_CLOCK_RATE", "10"}};

// Another program that takes an exclusive lock of part of a file and is then stopped, holding it,
// until the test ends it. A length of 0 locks the whole file.
class StoppedLockHolder {
  public:
    StoppedLockHolder(const std::filesystem::path& file, off_t start, off_t length) {
        const std::string path = file.string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = start;
            lock.l_len = length;
            if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ::_exit(1);
            ::raise(SIGSTOP);
            ::pause();
            ::_exit(0);
        }
        int status = 0;
        stopped_ = pid_ > 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
    }
    ~StoppedLockHolder() { Release(); }
    bool Holding() const { return stopped_; }
    void Release() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    bool stopped_ = false;
};

off_t SquareOffset(int row, int column) {
    return static_cast<off_t>((row - 1) * kMapColumns + column - 1) * kSquareSize;
}

class LockWaitTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareLocalGame(game); }
    PlayerFields Player(int number) const {
        return DecodePlayer(game.Read("DH3USER.DAT"),
                            static_cast<std::size_t>(number - 1) * kPlayerRecordSize);
    }

    GameDirectory game;
};

TEST_F(LockWaitTest, ADoorWaitingForAStoppedProgramEndsAtOnceOnAHangUp) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    const std::string players = game.Read("DH3USER.DAT");
    StoppedLockHolder holder(game.Path() / "DH3MAP.DAT", SquareOffset(6, 17), kSquareSize);
    ASSERT_TRUE(holder.Holding());
    jane.Door().Send("s");  // the whole map is read under a lock that waits for the square
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto hungUp = std::chrono::steady_clock::now();
    ASSERT_TRUE(jane.HangUp());
    // Well within a second on an idle machine; the bound only catches a wait that ignores the signal.
    EXPECT_LT(std::chrono::steady_clock::now() - hungUp, std::chrono::seconds(3));
    EXPECT_EQ(jane.Door().ExitCode(), 0);
    EXPECT_EQ(game.Read("DH3USER.DAT"), players);
    EXPECT_NE(game.Read("DH3.LOG").find("end reason=carrier-lost"), std::string::npos)
        << game.Read("DH3.LOG");
    EXPECT_NE(game.Read("HANG.TXT").find("Calamity Jane Hung Up On"), std::string::npos);
}

// Get Gold changes the square and the purse: with the square held by a stopped program, neither
// changes; the caller is told, plays on, and takes the gold once the square is free.
TEST_F(LockWaitTest, ARecordThatStaysLockedGivesUpTheActionAndTheGameGoesOn) {
    WriteSquareOf(game, 10, 1, SquareFields{77, 0, 0, 0});
    NodeCaller jane(game, 1, "Calamity", "Jane", kFastLockWait);
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    {
        StoppedLockHolder holder(game.Path() / "DH3MAP.DAT", SquareOffset(10, 1), kSquareSize);
        ASSERT_TRUE(holder.Holding());
        ASSERT_TRUE(jane.Command("g"));
        EXPECT_NE(jane.Since().find("The trail is blocked right now, partner.  Try again in a moment."),
                  std::string::npos);
        EXPECT_EQ(Player(1).gold, 1000);
        EXPECT_EQ(ReadSquareOf(game, 10, 1).gold, 77);
    }
    ASSERT_TRUE(jane.Command("g"));
    EXPECT_NE(jane.Since().find("You take 77 gold pieces from this area."), std::string::npos);
    ASSERT_TRUE(jane.Leave("q"));
    EXPECT_EQ(jane.Door().ExitCode(), 0);
    EXPECT_EQ(Player(1).gold, 1077);
    EXPECT_EQ(ReadSquareOf(game, 10, 1).gold, 0);
    EXPECT_NE(game.Read("DH3.LOG").find("error reason=lock-timeout detail=\"DH3MAP.DAT record 712\""),
              std::string::npos)
        << game.Read("DH3.LOG");
    EXPECT_NE(game.Read("DH3.LOG").find("end reason=quit"), std::string::npos);
}

// A camp is paid for only once the camp file is the builder's: a camp file held elsewhere costs the
// caller nothing.
TEST_F(LockWaitTest, ABuildingGivenUpForTheCampFileCostsNothing) {
    game.Write("DH3CAMP.DAT", "");
    NodeCaller jane(game, 1, "Calamity", "Jane", kFastLockWait);
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    StoppedLockHolder holder(game.Path() / "DH3CAMP.DAT", 0, 0);
    ASSERT_TRUE(holder.Holding());
    ASSERT_TRUE(jane.Send("by", "name this camp: "));
    ASSERT_TRUE(jane.Command("Fort\r"));
    EXPECT_NE(jane.Since().find("Try again in a moment."), std::string::npos);
    EXPECT_EQ(Player(1).gold, 1000);
    EXPECT_EQ(ReadSquareOf(game, 10, 1).campNumber, 0);
    EXPECT_TRUE(CampsOf(game).empty());
    holder.Release();
    ASSERT_TRUE(jane.Send("by", "name this camp: "));
    ASSERT_TRUE(jane.Command("Fort\r"));
    ASSERT_TRUE(jane.Leave("q "));  // the space answers the page prompt the menu's lines bring
    EXPECT_EQ(Player(1).gold, 800);
    EXPECT_EQ(ReadSquareOf(game, 10, 1).campNumber, 1);
    EXPECT_NE(game.Read("DH3.LOG").find("detail=\"DH3CAMP.DAT whole file\""), std::string::npos);
}

// A door stopped in the middle of a gunfight holds a player's record: a new caller on another node
// is told the trail is blocked and goes back to the BBS, and no half player is left behind.
TEST_F(LockWaitTest, ANewPlayerWhoseRecordCannotBeAddedIsToldAndSentBack) {
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Leave("q"));
    }
    const std::string players = game.Read("DH3USER.DAT");
    StoppedLockHolder holder(game.Path() / "DH3USER.DAT", 0, kPlayerRecordSize);
    ASSERT_TRUE(holder.Holding());
    NodeCaller bill(game, 2, "Wild", "Bill", kFastLockWait);
    PtySession& door = bill.Door();
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("Do you wish to view the instructions (y/n):"));
    door.Send("n");
    ASSERT_TRUE(door.WaitForText("What do you wish to use for an alias:"));
    door.Send("Bill\r");
    ASSERT_TRUE(door.WaitForText("Is this correct (y/n):"));
    ASSERT_TRUE(bill.Leave("y"));
    EXPECT_EQ(door.ExitCode(), 0);
    EXPECT_NE(bill.Since().find("Try again in a moment."), std::string::npos);
    EXPECT_EQ(game.Read("DH3USER.DAT"), players);
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("node=2 error reason=lock-timeout detail=\"DH3USER.DAT whole file\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("node=2 end reason=error"), std::string::npos) << log;
}

// The maintenance run behind a stopped program: every other square and camp is done, the square it
// could not have is named on standard error, and the run fails so that cron mails it.
TEST_F(LockWaitTest, TheMaintenanceRunFinishesAroundAStoppedHolderAndNamesTheSquare) {
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
    ASSERT_TRUE(jane.Send("by", "name this camp: "));
    ASSERT_TRUE(jane.Command("Fort\r"));
    ASSERT_TRUE(jane.Command("y "));  // a cleared screen: no page prompt in the camp's menu
    ASSERT_TRUE(jane.Send("e", "[X] Exit Camp"));
    ASSERT_TRUE(jane.Send("l40\r", "You now have 10 with you."));
    ASSERT_TRUE(jane.Command("x"));
    ASSERT_TRUE(jane.Leave("q"));
    const std::string before = game.Read("DH3MAP.DAT");
    StoppedLockHolder holder(game.Path() / "DH3MAP.DAT", SquareOffset(6, 17), kSquareSize);
    ASSERT_TRUE(holder.Holding());
    const PipeRunResult run =
        RunWithPipes({ProgramPath("dh3maint"), "--quiet"}, game.Path(), "", kFastLockWait);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // The bulletins read the whole map, so they wait for the square too.
    EXPECT_EQ(run.errors,
              "dh3maint: square row 6 column 17 (DH3MAP.DAT record 412) stayed locked by another "
              "program: not renewed\n"
              "dh3maint: DH3MAP.DAT whole file stayed locked by another program: the bulletins were not "
              "written\n");
    const std::string after = game.Read("DH3MAP.DAT");
    EXPECT_EQ(after.substr(SquareOffset(6, 17), kSquareSize),
              before.substr(SquareOffset(6, 17), kSquareSize));
    EXPECT_NE(after, before);  // the other squares were renewed
    EXPECT_EQ(CampsOf(game).at(0).men, 41);
    EXPECT_FALSE(game.Exists("RANKINGS.TXT"));
    holder.Release();
    const PipeRunResult bulletins =
        RunWithPipes({ProgramPath("dh3maint"), "--bulletins-only"}, game.Path(), "");
    EXPECT_EQ(bulletins.exitCode, 0) << bulletins.errors;
    EXPECT_TRUE(game.Exists("RANKINGS.TXT"));
}

}  // namespace
}  // namespace dh3::e2e
