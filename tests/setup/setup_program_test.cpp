// dh3init from its start-up line to the fresh game: the game files deleted, the map built from
// MAP.ASC exactly as `dh3init --new-game` builds it, and the ways the building stops.

#include "setup/setup_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "setup/setup_commands.h"
#include "tests/setup/setup_dialogue_fixture.h"

namespace dh3 {
namespace {

using testing::NodeKeys;

class SetupProgramTest : public testing::SetupTest {
  protected:
    void SetUp() override {
        SetupTest::SetUp();
        auto map = ReadWholeFile(std::string(std::getenv("DH3_SOURCE_DIR")) + "/data/MAP.ASC");
        ASSERT_TRUE(map.has_value());
        mapText = *map;
        WriteFile("DH3USER.DAT", "old players");
        WriteFile("DH3CAMP.DAT", "old camps");
        WriteFile("DH3MAP.DAT", "old map");
    }
    std::optional<int> RunSetup() {
        SetRandomSeed(0);  // the generator as the program starts it
        return Ended([] { RunSetupSteps(); });
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(directory / name); }
    // The game of before the run, untouched, and nothing half built left beside it.
    void ExpectTheOldGameWhole() {
        EXPECT_EQ(ReadFile("DH3USER.DAT"), "old players");
        EXPECT_EQ(ReadFile("DH3CAMP.DAT"), "old camps");
        EXPECT_EQ(ReadFile("DH3MAP.DAT"), "old map");
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            EXPECT_NE(entry.path().filename().string().find("DH3MAP.DAT"), 1u) << entry.path();
        }
    }

    std::string mapText;
};

TEST_F(SetupProgramTest, BuildsTheSameMapAsANewGameAndShowsItsProgress) {
    WriteFile("MAP.ASC", mapText);
    TypeLocal("1\r" + NodeKeys{}.Typed());
    ASSERT_EQ(RunSetup(), std::nullopt);

    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front()[1], "DH3 Easy Intall Program v2.0, Loading Module..");
    EXPECT_TRUE(Exists("DH31.CFG"));
    EXPECT_FALSE(Exists("DH3USER.DAT"));
    EXPECT_FALSE(Exists("DH3CAMP.DAT"));
    const std::string built = ReadFile("DH3MAP.DAT");
    EXPECT_EQ(built.size(), 92114u);

    const TextScreen& screen = Console().Screen;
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
        const int column = 40 - static_cast<int>(line.text.size()) / 2;
        EXPECT_EQ(screen.RowText(line.row).substr(static_cast<std::size_t>(column - 1), line.text.size()),
                  line.text);
        EXPECT_EQ(screen.CellAt(column, line.row).attribute, line.attribute | onBlue) << line.text;
    }
    EXPECT_EQ(screen.CursorRow(), 25);
    EXPECT_EQ(screen.CursorColumn(), 1);

    std::filesystem::remove(directory / "DH3MAP.DAT");
    SetRandomSeed(0);
    ASSERT_EQ(RunNewGame(), 0);
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), built);
}

TEST_F(SetupProgramTest, AKeyWhileTheMapIsBuiltEndsAtOnceAndKeepsTheOldGame) {
    WriteFile("MAP.ASC", mapText);
    TypeLocal("1\r" + NodeKeys{}.Typed() + "x");
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_TRUE(Exists("DH31.CFG"));
    ExpectTheOldGameWhole();
    EXPECT_NE(Row(8).find("Initializing Game"), std::string::npos);
    EXPECT_EQ(Row(9).find("Closing Files"), std::string::npos);
}

TEST_F(SetupProgramTest, WithoutMapTextTheOldGameStays) {
    TypeLocal("1\r" + NodeKeys{}.Typed());
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(Row(1), ".. Unable To Access MAP.ASC ..");
    ExpectTheOldGameWhole();
    EXPECT_TRUE(Exists("DH31.CFG"));
}

TEST_F(SetupProgramTest, EscapeLeavesTheGameAlone) {
    WriteFile("MAP.ASC", mapText);
    TypeLocal("1\r3\r\x1b");
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(ReadFile("DH3USER.DAT"), "old players");
    EXPECT_EQ(ReadFile("DH3CAMP.DAT"), "old camps");
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), "old map");
    EXPECT_FALSE(Exists("DH31.CFG"));
}

}  // namespace
}  // namespace dh3
