/*
 * Tests the wire format between the door and its monitor. EncodeMessage frames a typed payload,
 * and MessageReader rebuilds whole frames from any split of the stream. It stops for good once a
 * frame is malformed. VisitInfo is checked through an encode and decode round trip. ScreenUpdate
 * compares a TextScreen with the ScreenCopy of what was last sent and gives nothing, a header
 * alone, or runs of changed cells. ApplyScreenUpdate rebuilds the screen on the monitor's side and
 * refuses damaged updates.
 */
#include "door/monitor_protocol.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

TEST(MonitorMessages, ArriveWholeHoweverTheStreamIsCut) {
    const std::string stream = EncodeMessage(MonitorMessage::kKeys, std::string("\0H", 2)) +
                               EncodeMessage(MonitorMessage::kWelcome) +
                               EncodeMessage(MonitorMessage::kBusy, std::string(300, 'x'));
    // Pieces of 1 byte, 3 bytes and the whole stream. Next is drained after every Feed, so a frame
    // split across Feeds must come out only once it is complete.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, stream.size()}) {
        SCOPED_TRACE(piece);
        MessageReader reader;
        std::vector<std::pair<MonitorMessage, std::string>> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(std::string_view(stream).substr(at, piece));
            MonitorMessage type{};
            std::string payload;
            while (reader.Next(type, payload)) got.emplace_back(type, payload);
        }
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0], std::make_pair(MonitorMessage::kKeys, std::string("\0H", 2)));
        EXPECT_EQ(got[1], std::make_pair(MonitorMessage::kWelcome, std::string()));
        EXPECT_EQ(got[2].second.size(), 300u);
        EXPECT_FALSE(reader.Broken());
    }
}

TEST(MonitorMessages, ALengthNoMessageHasBreaksTheStream) {
    MessageReader reader;
    // A frame whose length field no message can have marks the reader broken. It does not wait for
    // more bytes.
    reader.Feed(std::string("K\xff\xff\xff\x7f", 5) + "abc");
    MonitorMessage type{};
    std::string payload;
    EXPECT_FALSE(reader.Next(type, payload));
    EXPECT_TRUE(reader.Broken());
    reader.Feed(EncodeMessage(MonitorMessage::kWelcome));
    EXPECT_FALSE(reader.Next(type, payload));  // nothing after that is trusted
}

TEST(MonitorVisitInfo, RoundTripsAndRejectsDamage) {
    // The second info holds both quote kinds, negative minutes and a non-empty watcher, so none of
    // these may upset the decoding.
    for (const VisitInfo& info :
         {VisitInfo{1, "Calamity Jane", 29, ""},
          VisitInfo{12, "O'Brien \"Doc\" Holliday", -3, "root on /dev/pts/3 since 22:15"}}) {
        auto back = DecodeVisitInfo(EncodeVisitInfo(info));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->node, info.node);
        EXPECT_EQ(back->caller, info.caller);
        EXPECT_EQ(back->minutesLeft, info.minutesLeft);
        EXPECT_EQ(back->watcher, info.watcher);
    }
    // Each damaged text is empty, has fields missing, has a non-numeric node or minutes, or has
    // empty minutes. Each must decode to no value.
    for (const char* damaged : {"", "1\nJane", "x\nJane\n5\n", "1\nJane\n\n", "1\nJane\nfive\n"})
        EXPECT_FALSE(DecodeVisitInfo(damaged).has_value()) << damaged;
}

// A screen with text in colours, a status row and the cursor somewhere.
TextScreen SampleScreen() {
    // The screen has colours, bytes above 0x7F, a control byte, text on row 25 and a hidden
    // cursor, so one round trip covers all of them.
    TextScreen screen;
    screen.SetTextColor(14);
    screen.SetTextBackground(1);
    screen.Write("Howdy, partner!\r\n\x01\xdb\xb0");
    screen.GotoXY(1, 25);
    screen.SetTextColor(15);
    screen.Write("Calamity Jane");
    screen.GotoXY(7, 3);
    screen.SetCursorVisible(false);
    return screen;
}

void ExpectSameScreen(const TextScreen& copy, const TextScreen& original) {
    // Two screens match when the row count, every cell, the cursor position and its visibility all
    // agree.
    ASSERT_EQ(copy.Rows(), original.Rows());
    for (int row = 1; row <= original.Rows(); ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            ASSERT_EQ(copy.CellAt(column, row), original.CellAt(column, row)) << column << "," << row;
        }
    }
    EXPECT_EQ(copy.CursorColumn(), original.CursorColumn());
    EXPECT_EQ(copy.CursorRow(), original.CursorRow());
    EXPECT_EQ(copy.CursorVisible(), original.CursorVisible());
}

TEST(MonitorScreenUpdates, TheFirstBringsTheWholeScreenThenOnlyChanges) {
    TextScreen screen = SampleScreen();
    ScreenCopy sent;
    TextScreen monitor;
    // An empty ScreenCopy makes the first update carry the whole screen. Each ScreenUpdate call
    // also records what it sent in sent.
    auto first = ScreenUpdate(sent, screen);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(ApplyScreenUpdate(*first, monitor));
    ExpectSameScreen(monitor, screen);

    EXPECT_FALSE(ScreenUpdate(sent, screen).has_value());  // nothing changed: nothing to send

    screen.GotoXY(70, 25);
    screen.Write("29:59");
    screen.GotoXY(1, 4);
    auto change = ScreenUpdate(sent, screen);
    ASSERT_TRUE(change.has_value());
    // Sizes: a 4-byte header, then one run with a 4-byte head and 2 bytes for each of the five
    // cells of 29:59. The cursor move rides in the header.
    EXPECT_EQ(change->size(), 4u + 4u + 5u * 2u);  // the header and one run of five cells
    ASSERT_TRUE(ApplyScreenUpdate(*change, monitor));
    ExpectSameScreen(monitor, screen);

    screen.GotoXY(2, 4);  // the cursor alone
    auto moved = ScreenUpdate(sent, screen);
    ASSERT_TRUE(moved.has_value());
    // Only the cursor moved, so the update is the 4-byte header alone.
    EXPECT_EQ(moved->size(), 4u);
    ASSERT_TRUE(ApplyScreenUpdate(*moved, monitor));
    ExpectSameScreen(monitor, screen);
}

TEST(MonitorScreenUpdates, NearbyChangesShareARunAndANewRowCountSendsAll) {
    TextScreen screen = SampleScreen();
    ScreenCopy sent;
    TextScreen monitor;
    ApplyScreenUpdate(*ScreenUpdate(sent, screen), monitor);
    screen.SetCell(10, 10, Cell{'a', 7});
    // Cells 11 and 12 are unchanged but are sent inside the run from 10 to 13, costing 4 cells (8
    // bytes). Cell 20 lies six cells on and gets its own run: a 4-byte head plus 2 bytes.
    screen.SetCell(13, 10, Cell{'b', 7});  // two unchanged cells between: one run
    screen.SetCell(20, 10, Cell{'c', 7});  // farther: a run of its own
    auto change = ScreenUpdate(sent, screen);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->size(), 4u + (4u + 4u * 2u) + (4u + 2u));
    ApplyScreenUpdate(*change, monitor);
    ExpectSameScreen(monitor, screen);

    // A new row count makes the next update carry the whole 50-row screen.
    screen.SetRows(50);
    screen.Write("Fifty rows");
    ApplyScreenUpdate(*ScreenUpdate(sent, screen), monitor);
    ExpectSameScreen(monitor, screen);
}

TEST(MonitorScreenUpdates, DamagedUpdatesAreRefused) {
    TextScreen monitor;
    const std::string header("\x19\x01\x01\x01", 4);
    for (const std::string& damaged :
         {std::string("\x19\x01"), std::string("\x00\x01\x01\x01", 4), header + std::string("\x00\x00", 2),
          header + std::string("\xa0\x0f\x01\x00", 4) + "a\x07",  // beyond row 25
          header + std::string("\x00\x00\x02\x00", 4) + "a\x07"}) {
        // Each damaged update must make ApplyScreenUpdate return false.
        EXPECT_FALSE(ApplyScreenUpdate(damaged, monitor));
    }
}

TEST(MonitorSocketName, IsTheNodesFileInTheGameDirectory) {
    // The name is DH3, then the node number, then .MON: node 12 gives DH312.MON.
    EXPECT_EQ(MonitorSocketName(1), "DH31.MON");
    EXPECT_EQ(MonitorSocketName(12), "DH312.MON");
}

}  // namespace
}  // namespace dh3
