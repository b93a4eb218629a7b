// dh3init from its start-up line to the fresh game: the game files deleted, the map built from
// MAP.ASC exactly as `dh3init --new-game` builds it, and the ways the building stops.

#include "setup/setup_program.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/player_record.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "setup/setup_commands.h"
#include "tests/setup/setup_dialogue_fixture.h"

namespace dh3 {
namespace {

using testing::NodeKeys;

// Each test begins with three game files holding short marker texts, so a test can tell whether a
// run left the old game exactly as it was; the real map text is read from the source tree, which
// DH3_SOURCE_DIR must name.
class SetupProgramTest : public testing::SetupTest {
  protected:
    void SetUp() override {
        SetupTest::SetUp();
        auto map = ReadWholeFile(std::string(std::getenv("DH3_SOURCE_DIR")) + "/data/MAP.ASC");
        ASSERT_TRUE(map.has_value());
        // The map text is only kept here; tests that need MAP.ASC write it themselves, so a test
        // that never writes it runs without one.
        mapText = *map;
        WriteFile("DH3USER.DAT", "old players");
        WriteFile("DH3CAMP.DAT", "old camps");
        WriteFile("DH3MAP.DAT", "old map");
    }
    std::optional<int> RunSetup(bool askOwner = false) {
        // With seed 0 the map built here can be compared byte for byte with one built by
        // RunNewGame after the same seed. The tests expect nullopt when the run reaches its end
        // and 0 when it stops early.
        SetRandomSeed(0);  // the generator as the program starts it
        return Ended([askOwner] { RunSetupSteps(askOwner); });
    }
    // A game with two players, a map and a camp, each file of bytes no fresh game makes.
    void WriteGameWithPlayers() {
        WriteFile("MAP.ASC", mapText);
        // Exactly two records' worth of bytes, so the program counts two players; i * 7 cut to a
        // char gives a repeating filler, e.g. i = 37 gives 259, stored as 3.
        std::string players(2 * PlayerRecord::kSize, '\0');
        for (std::size_t i = 0; i < players.size(); ++i) players[i] = static_cast<char>(i * 7);
        WriteFile("DH3USER.DAT", players);
        WriteFile("DH3MAP.DAT", std::string(92114, '\x05'));
        WriteFile("DH3CAMP.DAT", std::string(76, '\x09'));
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(directory / name); }
    // The game of before the run, untouched, and nothing half built left beside it.
    void ExpectTheOldGameWhole() {
        EXPECT_EQ(ReadFile("DH3USER.DAT"), "old players");
        EXPECT_EQ(ReadFile("DH3CAMP.DAT"), "old camps");
        EXPECT_EQ(ReadFile("DH3MAP.DAT"), "old map");
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            // Fails for any name with one character before DH3MAP.DAT, such as a dot-prefixed work
            // copy; the finished file itself gives position 0 and passes.
            EXPECT_NE(entry.path().filename().string().find("DH3MAP.DAT"), 1u) << entry.path();
        }
    }

    std::string mapText;
};

TEST_F(SetupProgramTest, BuildsTheSameMapAsANewGameAndShowsItsProgress) {
    WriteFile("MAP.ASC", mapText);
    TypeLocal(testing::DialogueKeys({NodeKeys{}}));
    ASSERT_EQ(RunSetup(), std::nullopt);

    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front()[1], "DH3 Easy Intall Program v2.0, Loading Module..");
    EXPECT_TRUE(Exists("DH31.CFG"));
    EXPECT_FALSE(Exists("DH3USER.DAT"));
    EXPECT_FALSE(Exists("DH3CAMP.DAT"));
    const std::string built = ReadFile("DH3MAP.DAT");
    EXPECT_EQ(built.size(), 92114u);

    const TextScreen& screen = Console().Screen;
    // The background sits in the high nibble, so bright white on blue is 15 | 16 = 31; the corner
    // cells (1,1) and (80,23) show the frame fills the window.
    const std::uint8_t onBlue = 1 << 4;
    EXPECT_EQ(screen.CellAt(1, 1).attribute, 15 | onBlue);
    EXPECT_EQ(screen.CellAt(80, 23).attribute, 15 | onBlue);
    EXPECT_EQ(screen.CellAt(40, 12), (Cell{' ', 15 | onBlue}));  // the frame is filled
    struct Text {
        int row;
        std::string text;
        std::uint8_t attribute;
    };
    for (const Text& line :
         {Text{2, "Dustharrow ]I[ Initialization Program", 14}, Text{7, "Opening Files", 11},
          Text{8, "Initializing Game", 11}, Text{11, "Initializing The Map", 11},
          Text{9, "Closing Files, Init Completed.", 11}}) {
        // Lines are centred on column 40: "Opening Files" has 13 characters, so 40 - 6 = 34, which
        // is offset 33 in the zero-based RowText. "Closing Files" is on row 9, above the map line
        // on row 11.
        const int column = 40 - static_cast<int>(line.text.size()) / 2;
        EXPECT_EQ(screen.RowText(line.row).substr(static_cast<std::size_t>(column - 1), line.text.size()),
                  line.text);
        EXPECT_EQ(screen.CellAt(column, line.row).attribute, line.attribute | onBlue) << line.text;
    }
    // The run leaves the cursor at the start of row 25, below the frame.
    EXPECT_EQ(screen.CursorRow(), 25);
    EXPECT_EQ(screen.CursorColumn(), 1);

    // Removing the built map and reseeding with 0 lets RunNewGame start from the same generator
    // state; equal bytes show that both paths build the same map.
    std::filesystem::remove(directory / "DH3MAP.DAT");
    SetRandomSeed(0);
    ASSERT_EQ(RunNewGame(false), 0);
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), built);
}

TEST_F(SetupProgramTest, AKeyWhileTheMapIsBuiltEndsAtOnceAndKeepsTheOldGame) {
    WriteFile("MAP.ASC", mapText);
    // The trailing "x" is read while the map is being built. The run ends with 0, the settings
    // file is already written, the markers remain, and the screen stops after "Initializing Game".
    TypeLocal(testing::DialogueKeys({NodeKeys{}}) + "x");
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_TRUE(Exists("DH31.CFG"));
    ExpectTheOldGameWhole();
    EXPECT_NE(Row(8).find("Initializing Game"), std::string::npos);
    EXPECT_EQ(Row(9).find("Closing Files"), std::string::npos);
}

TEST_F(SetupProgramTest, WithoutMapTextTheOldGameStays) {
    // No MAP.ASC is written, so the map step cannot start; the settings are still saved first.
    TypeLocal(testing::DialogueKeys({NodeKeys{}}));
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(Row(1), ".. Unable To Access MAP.ASC ..");
    ExpectTheOldGameWhole();
    EXPECT_TRUE(Exists("DH31.CFG"));
}

TEST_F(SetupProgramTest, EscapeLeavesTheGameAlone) {
    WriteFile("MAP.ASC", mapText);
    // The dialogue is left with Escape before it is finished, so neither a settings file nor any
    // change to the game follows.
    TypeLocal("1\r" + testing::NamesKeys{}.Typed() + "3\r\x1b");
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(ReadFile("DH3USER.DAT"), "old players");
    EXPECT_EQ(ReadFile("DH3CAMP.DAT"), "old camps");
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), "old map");
    EXPECT_FALSE(Exists("DH31.CFG"));
}

// A sysop who runs dh3init in a game with players to change his settings keeps the game; only an
// explicit yes starts a fresh one.
TEST_F(SetupProgramTest, InAGameWithPlayersOnlyAYesStartsAFreshGame) {
    struct Case {
        const char* answer;
        bool fresh;
    };
    // Only "y" or "Y" with Enter starts a fresh game; Enter alone, "n", any other letter and
    // Escape all keep it.
    for (const Case& c : {Case{"\r", false}, Case{"n\r", false}, Case{"x\r", false}, Case{"\x1b", false},
                          Case{"y\r", true}, Case{"Y\r", true}}) {
        SCOPED_TRACE(c.answer);
        // Each round also deletes the settings and script files, so it runs as a first setup
        // against a fresh game with players.
        StartAgain();
        for (const char* name : {"DH31.CFG", "DH31.BAT", "DH31.sh"})
            std::filesystem::remove(directory / name);
        WriteGameWithPlayers();
        const std::string players = ReadFile("DH3USER.DAT"), map = ReadFile("DH3MAP.DAT"),
                          camps = ReadFile("DH3CAMP.DAT");
        TypeLocal(testing::DialogueKeys({NodeKeys{}}) + c.answer);
        ASSERT_EQ(RunSetup(), std::nullopt);
        EXPECT_TRUE(Exists("DH31.CFG"));
        // The count of 2 comes from the size of DH3USER.DAT, which holds two records.
        EXPECT_FALSE(
            ScreensAt(1, "This game has 2 players. Delete them and start a fresh game? (y/N)").empty());
        const std::vector<testing::ScreenRows> start = ScreensAt(1, "How Many Lines Is Your BBS: 1");
        ASSERT_FALSE(start.empty());
        // Before the dialogue starts, row 4 of its first screen already says that the game will be
        // kept.
        EXPECT_EQ(start.front()[4], "This game has 2 players: your settings are saved and the game is kept,");
        if (c.fresh) {
            EXPECT_FALSE(Exists("DH3USER.DAT"));
            EXPECT_FALSE(Exists("DH3CAMP.DAT"));
            EXPECT_EQ(ReadFile("DH3MAP.DAT").size(), 92114u);
            // A fresh map has the built size but not the filler written by WriteGameWithPlayers.
            EXPECT_NE(ReadFile("DH3MAP.DAT"), map);
        } else {
            EXPECT_EQ(ReadFile("DH3USER.DAT"), players);
            EXPECT_EQ(ReadFile("DH3MAP.DAT"), map);
            EXPECT_EQ(ReadFile("DH3CAMP.DAT"), camps);
            EXPECT_EQ(Row(1), "Settings Saved. The game and its 2 players are kept as they were.");
        }
    }
}

TEST_F(SetupProgramTest, NewGameWithoutQuestionsRefusesAGameWithPlayersUnlessTold) {
    WriteGameWithPlayers();
    const std::string players = ReadFile("DH3USER.DAT"), map = ReadFile("DH3MAP.DAT");
    ::testing::internal::CaptureStderr();
    // Without --yes, RunNewGame refuses a game that has players, returns 1, writes the reason to
    // standard error and leaves the files untouched.
    EXPECT_EQ(RunNewGame(false), 1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("this game has 2 players"), std::string::npos) << errors;
    EXPECT_EQ(ReadFile("DH3USER.DAT"), players);
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), map);

    ::testing::internal::CaptureStdout();
    // With yes, the same call deletes the players and rebuilds the map; its standard output is
    // captured only to keep the test log quiet.
    EXPECT_EQ(RunNewGame(true), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(Exists("DH3USER.DAT"));
    EXPECT_NE(ReadFile("DH3MAP.DAT"), map);
}

// Run as root, dh3init gives the game to the user the BBS runs its doors as, data files included.
TEST_F(SetupProgramTest, TheBbsUserNamedInTheDialogueGetsTheGameDirectory) {
    // Only root may change a file's owner, so other users skip this test.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files away";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    WriteFile("MAP.ASC", mapText);
    // The owner question is asked only because RunSetup(true) passes askOwner, so "nobody" is
    // typed between the names and the node answers.
    TypeLocal("1\r" + testing::NamesKeys{}.Typed() + "nobody\r" + NodeKeys{}.Typed());
    ASSERT_EQ(RunSetup(true), std::nullopt);
    ASSERT_TRUE(Exists("DH3MAP.DAT"));
    // The directory itself and each entry directly inside it, without descending, must belong to
    // nobody's user and group.
    std::vector<std::filesystem::path> paths{directory};
    for (const auto& entry : std::filesystem::directory_iterator(directory)) paths.push_back(entry.path());
    for (const std::filesystem::path& path : paths) {
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        EXPECT_EQ(status.st_uid, nobody->pw_uid) << path;
        EXPECT_EQ(status.st_gid, nobody->pw_gid) << path;
    }
}

}  // namespace
}  // namespace dh3
