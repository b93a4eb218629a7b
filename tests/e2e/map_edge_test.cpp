// The edge of the map: a way over the edge (a hand-edited or damaged map) is a closed way, and a
// player whose record stands off the map is put back on it. Neither ends the visit or the next one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/node_caller.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/square_bytes.h"

namespace dh3::e2e {
namespace {

// How often the text stands in the text.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class MapEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override { PrepareLocalGame(game); }

    // Calamity Jane, who played today already, standing at the position.
    void StoreJaneAt(int row, int column) const {
        PlayerFields jane;
        jane.userName = "Calamity Jane";
        jane.alias = "Jane";
        jane.lastDateOn = TodaysDateText();
        jane.xPosition = static_cast<std::int16_t>(row);
        jane.yPosition = static_cast<std::int16_t>(column);
        game.Write("DH3USER.DAT", EncodePlayer(jane));
    }
    PlayerFields Jane() const { return DecodePlayer(game.Read("DH3USER.DAT")); }

    // Jane's visit on node 1: in, the keys at the main menu, each up to the menu again, and out.
    ::testing::AssertionResult Visit(const std::string& keysAtTheMenu) const {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        if (auto entered = jane.EnterAsReturningPlayer(); !entered) return entered;
        if (auto played = jane.Command(keysAtTheMenu); !played) return played;
        if (auto left = jane.Leave("q"); !left) return left;
        if (jane.Door().ExitCode() != 0 || !jane.Door().Screen().Contains("Returning To BBS, Please Wait!")) {
            return ::testing::AssertionFailure() << "the visit did not end by Quit:\n"
                                                 << jane.Door().Screen().Dump();
        }
        return ::testing::AssertionSuccess();
    }

    GameDirectory game;
};

struct EdgeCase {
    int row;
    int column;
    char key;  // the keypad's step over the edge
    const char* name;
};
void PrintTo(const EdgeCase& value, std::ostream* out) {
    *out << value.name;
}

class OffMapExitTest : public MapEdgeTest, public ::testing::WithParamInterface<EdgeCase> {};

// Every way of the edge square is open, the one over the edge too: that step is refused as a
// blocked way is, costs no turn, and the caller plays on, this visit and the next.
TEST_P(OffMapExitTest, IsAClosedWayThisVisitAndTheNext) {
    const EdgeCase& edge = GetParam();
    StoreJaneAt(edge.row, edge.column);
    WriteExitsOf(game, edge.row, edge.column, SquareExits{1, 1, 1, 1});
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsReturningPlayer());
        ASSERT_TRUE(jane.Send(std::string("m") + edge.key, "You can't move that way!"));
        ASSERT_TRUE(jane.Command("\r"));  // the zoom look, then the menu
        ASSERT_TRUE(jane.Leave("q"));
        EXPECT_EQ(jane.Door().ExitCode(), 0);
        EXPECT_TRUE(jane.Door().Screen().Contains("Returning To BBS, Please Wait!"));
        const PlayerFields stored = Jane();
        EXPECT_EQ(stored.xPosition, edge.row);
        EXPECT_EQ(stored.yPosition, edge.column);
        EXPECT_EQ(stored.turns, 150);
    }
}

INSTANTIATE_TEST_SUITE_P(FourEdges, OffMapExitTest,
                         ::testing::Values(EdgeCase{1, 40, '8', "UpFromRow1"},
                                           EdgeCase{10, 1, '4', "LeftFromColumn1"},
                                           EdgeCase{22, 40, '2', "DownFromRow22"},
                                           EdgeCase{10, 79, '6', "RightFromColumn79"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    int row;
    int column;
    int putRow;  // the nearest square of the map
    int putColumn;
    const char* name;
};
void PrintTo(const StoredCase& value, std::ostream* out) {
    *out << value.name;
}

class OffMapPositionTest : public MapEdgeTest, public ::testing::WithParamInterface<StoredCase> {};

// Put back at login, in the login's own write, with one warning in DH3.LOG; the next visit finds
// him there and warns no more.
TEST_P(OffMapPositionTest, IsPutBackOnTheNearestSquareAtLogin) {
    const StoredCase& stored = GetParam();
    StoreJaneAt(stored.row, stored.column);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ASSERT_TRUE(Visit("m\r"));  // the map with his marker, the zoom look
        EXPECT_EQ(Jane().xPosition, stored.putRow);
        EXPECT_EQ(Jane().yPosition, stored.putColumn);
    }
    const std::string log = game.Read("DH3.LOG");
    const std::string warning = "node=1 warning reason=off-map-position detail=\"player 1 stood at row " +
                                std::to_string(stored.row) + " column " + std::to_string(stored.column) +
                                ", put back on row " + std::to_string(stored.putRow) + " column " +
                                std::to_string(stored.putColumn) + "\"";
    EXPECT_NE(log.find(warning), std::string::npos) << log;
    EXPECT_EQ(Occurrences(log, "warning reason=off-map-position"), 1) << log;
    EXPECT_EQ(Occurrences(log, "end reason=quit"), 2) << log;
}

INSTANTIATE_TEST_SUITE_P(OffTheMap, OffMapPositionTest,
                         ::testing::Values(StoredCase{0, 5, 1, 5, "AboveRow1"},
                                           StoredCase{23, 40, 22, 40, "BelowRow22"},
                                           StoredCase{10, 0, 10, 1, "LeftOfColumn1"},
                                           StoredCase{10, 80, 10, 79, "RightOfColumn79"},
                                           StoredCase{32767, 32767, 22, 79, "Largest"},
                                           StoredCase{-32768, -32768, 1, 1, "Smallest"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A record changed off the map while the caller plays (a hand edit) is put back at his next command.
TEST_F(MapEdgeTest, APositionChangedOffTheMapDuringTheVisitIsPutBackAtTheNextCommand) {
    StoreJaneAt(10, 1);
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsReturningPlayer());
    PlayerFields edited = Jane();
    edited.xPosition = 99;
    edited.yPosition = -5;
    game.Write("DH3USER.DAT", EncodePlayer(edited));
    ASSERT_TRUE(jane.Command("m\r"));
    ASSERT_TRUE(jane.Leave("q"));
    EXPECT_EQ(jane.Door().ExitCode(), 0);
    EXPECT_EQ(Jane().xPosition, 22);
    EXPECT_EQ(Jane().yPosition, 1);
    EXPECT_NE(game.Read("DH3.LOG").find("warning reason=off-map-position detail=\"player 1 stood at row 99 "
                                        "column -5, put back on row 22 column 1\""),
              std::string::npos)
        << game.Read("DH3.LOG");
}

}  // namespace
}  // namespace dh3::e2e
