// A game directory made by root and a BBS that runs its doors as its own user: the door and
// dh3maint say which file, which user and the command that mends it, the caller reads one line,
// and no record is touched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/remote_visit.h"

namespace dh3::e2e {
namespace {

namespace fs = std::filesystem;

// The BBS's own user, as setpriv runs a program for a test that runs as root.
std::vector<std::string> AsNobody(std::vector<std::string> command) {
    command.insert(command.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    return command;
}

class GameAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the programs as another user";
        PrepareRemoteGame(game);
        game.Write("DH3USER.DAT", std::string(488, '\0'));
        game.Write("DH3CAMP.DAT", "");
        // As `make install` and dh3init leave it when run as root: root's, readable by all.
        fs::permissions(game.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        for (const fs::directory_entry& entry : fs::directory_iterator(game.Path())) {
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
        }
    }

    std::string Mend() const { return "chown -R nobody:nogroup " + game.Path().string(); }

    GameDirectory game;
};

TEST_F(GameAccessTest, TheDoorClosesTheGameAndSaysHowToMendIt) {
    const std::string players = game.Read("DH3USER.DAT");
    const std::string map = game.Read("DH3MAP.DAT");
    PipedProgram run(AsNobody({ProgramPath("dh3"), "1"}), game.Path());  // a caller who stays
    ASSERT_TRUE(run.WaitForExit(kDeadline));
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.Errors(),
              "dh3: DH3USER.DAT in " + game.Path().string() +
                  " cannot be written by user nobody (group nogroup): the game is closed until it "
                  "is mended with: " +
                  Mend() + "\n");
    EXPECT_NE(run.Output().find("Dustharrow ]I[ is closed for maintenance.  Please call again later."),
              std::string::npos);
    EXPECT_EQ(run.Output().find("Runtime error"), std::string::npos);
    EXPECT_EQ(game.Read("DH3USER.DAT"), players);
    EXPECT_EQ(game.Read("DH3MAP.DAT"), map);

    // With the log writable for the door, the log has it too.
    game.Write("DH3.LOG", "");
    fs::permissions(game.Path() / "DH3.LOG", fs::perms::all);
    PipedProgram logged(AsNobody({ProgramPath("dh3"), "1"}), game.Path());
    ASSERT_TRUE(logged.WaitForExit(kDeadline));
    EXPECT_EQ(logged.ExitCode(), 0);
    const std::string log = game.Read("DH3.LOG");
    EXPECT_NE(log.find("node=1 error reason=no-access detail=\"DH3USER.DAT in " + game.Path().string() +
                       " cannot be written by user nobody (group nogroup); mend: " + Mend() + "\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("node=1 end reason=error"), std::string::npos) << log;
}

TEST_F(GameAccessTest, TheMaintenanceRunRefusesBeforeItChangesAnything) {
    const std::string map = game.Read("DH3MAP.DAT");
    const PipeRunResult run = RunWithPipes(AsNobody({ProgramPath("dh3maint"), "--quiet"}), game.Path(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "dh3maint: DH3USER.DAT in " + game.Path().string() +
                              " cannot be written by user nobody (group nogroup): mend it with: " + Mend() +
                              "\n");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), map);
}

}  // namespace
}  // namespace dh3::e2e
