/*
 * Tests LocalAnsiInterpreter, which turns a byte stream of ANSI escape sequences into drawing on a
 * TextScreen and answers cursor-position requests by typing into a LocalKeyboard. Each test feeds
 * bytes one at a time through Render, then reads rows, cells, cursor and attribute back from the
 * screen. The fixture limits the window to rows 1-24 and fills row 25 with a marker cell, so the
 * tests can show that scrolling, erasing and mode switches stay inside the window. Cursor
 * positions are counted within the window.
 */
#include "door/local_ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/delay.h"
#include "platform/local_keyboard.h"
#include "platform/text_screen.h"
#include "tests/support/fake_clock.h"

namespace dh3 {
namespace {

// Marker cell for row 25. Any change to it fails ExpectStatusRowUntouched.
constexpr Cell kStatusCell{'S', 0x1F};

// The interpreter drawing on a 25-row screen whose window is rows 1-24, as in a visit; row 25
// holds a status line that nothing of the interpreter may touch.
class LocalAnsiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown uninstalls the fake clock, so it never outlives this fixture's clock member.
        InstallClock(&clock);  // a bell pauses
        SetBeforeWaitHook(nullptr);
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            screen.SetCell(column, 25, kStatusCell);
        }
        // The window ends at row 24, leaving the marked row 25 outside it.
        screen.SetWindow(1, 1, 80, 24);
        screen.SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override { InstallClock(nullptr); }

    void Feed(std::string_view bytes) {
        // Bytes go through as unsigned char so values above 0x7F stay positive. The interpreter
        // keeps its state between calls, so one sequence may be split over several Feeds.
        for (unsigned char byte : bytes) interpreter.Render(byte, screen, keyboard);
    }

    // A screen row with its trailing blanks removed.
    std::string Row(int row) const {
        std::string text = screen.RowText(row);
        // An all-blank row gives "", so "" marks an erased row; "CCCC" followed by 76 blanks gives
        // "CCCC".
        std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }

    // Row r of the window filled with the letter 'A' + r - 1.
    void FillWindow() {
        for (int row = 1; row <= 24; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // Attribute 7 for every filled cell, so a blank cell differs from the fill in both
                // character and attribute.
                screen.SetCell(column, row, Cell{static_cast<std::uint8_t>('A' + row - 1), 7});
            }
        }
    }
    // The text FillWindow puts in a row, used to show that the row was left alone or moved.
    static std::string Full(int row) { return std::string(80, static_cast<char>('A' + row - 1)); }

    // Every key the interpreter typed into the local keyboard.
    std::string Typed() {
        std::string typed;
        while (keyboard.KeyPressed()) typed += static_cast<char>(keyboard.ReadKey());
        return typed;
    }

    void ExpectCursorAt(int column, int row) const {
        EXPECT_EQ(screen.WhereX(), column);
        EXPECT_EQ(screen.WhereY(), row);
    }

    void ExpectStatusRowUntouched() const {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            ASSERT_EQ(screen.CellAt(column, 25), kStatusCell) << "column " << column;
        }
    }

    testing::FakeClock clock;
    TextScreen screen;
    LocalKeyboard keyboard;
    LocalAnsiInterpreter interpreter;
    int beeps = 0;
};

struct CursorCase {
    std::string_view bytes;
    int column, row;
};

// A count of 0, or no count, moves one cell. From (10,10), ESC[0A lands at (10,9) and ESC[3A at
// (10,7).
TEST_F(LocalAnsiTest, CursorMovesTakeZeroOrNoCountAsOne) {
    const CursorCase cases[] = {
        {"\x1b[A", 10, 9},   {"\x1b[0A", 10, 9},  {"\x1b[3A", 10, 7}, {"\x1b[B", 10, 11},
        {"\x1b[0B", 10, 11}, {"\x1b[4B", 10, 14}, {"\x1b[C", 11, 10}, {"\x1b[0C", 11, 10},
        {"\x1b[5C", 15, 10}, {"\x1b[D", 9, 10},   {"\x1b[0D", 9, 10}, {"\x1b[6D", 4, 10},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        screen.GotoXY(10, 10);
        Feed(c.bytes);
        ExpectCursorAt(c.column, c.row);
        // Moves draw nothing on the row they start from.
        EXPECT_EQ(Row(10), "");
    }
}

// From row 10, ESC[10A would reach row 0 and stops at 1. ESC[15B would reach row 25 and stops at
// 24, the window's last row. ESC[71C would reach column 81 and stops at 80. A count of a million
// shows that a huge count is clamped too.
TEST_F(LocalAnsiTest, CursorMovesStopAtTheWindowEdge) {
    const CursorCase cases[] = {
        {"\x1b[99A", 10, 1},  {"\x1b[10A", 10, 1},  {"\x1b[99B", 10, 24},
        {"\x1b[15B", 10, 24}, {"\x1b[99C", 80, 10}, {"\x1b[71C", 80, 10},
        {"\x1b[99D", 1, 10},  {"\x1b[10D", 1, 10},  {"\x1b[1000000D", 1, 10},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        screen.GotoXY(10, 10);
        Feed(c.bytes);
        ExpectCursorAt(c.column, c.row);
    }
    ExpectStatusRowUntouched();
}

// Parameters are row then column, so ESC[10;5H puts the cursor at column 5, row 10. An empty or 0
// field means 1, as in ESC[;12H, which goes to row 1, column 12. The final f acts the same as H.
TEST_F(LocalAnsiTest, CursorPositionTakesMissingOrZeroParametersAsOne) {
    const CursorCase cases[] = {
        {"\x1b[H", 1, 1},     {"\x1b[0;0H", 1, 1}, {"\x1b[10;5H", 5, 10}, {"\x1b[7H", 1, 7},
        {"\x1b[;12H", 12, 1}, {"\x1b[7;0H", 1, 7}, {"\x1b[f", 1, 1},      {"\x1b[10;5f", 5, 10},
        {"\x1b[;12f", 12, 1}, {"\x1b[0f", 1, 1},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        screen.GotoXY(40, 20);
        Feed(c.bytes);
        ExpectCursorAt(c.column, c.row);
    }
}

TEST_F(LocalAnsiTest, CursorPositionIsLimitedToTheWindow) {
    const CursorCase cases[] = {
        {"\x1b[99;99H", 80, 24}, {"\x1b[25;1H", 1, 24},   {"\x1b[1;81H", 80, 1},
        {"\x1b[50f", 1, 24},     {"\x1b[24;80f", 80, 24},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        screen.GotoXY(40, 12);
        Feed(c.bytes);
        ExpectCursorAt(c.column, c.row);
    }
    // A character written at the window's last cell leaves row 25 untouched.
    Feed("\x1b[99;99HZ");
    EXPECT_EQ(screen.CellAt(80, 24).character, 'Z');
    ExpectStatusRowUntouched();
}

TEST_F(LocalAnsiTest, CursorPositionIsCountedFromTheWindowCorner) {
    // The window spans columns 11-70 and rows 5-20. Row 3, column 4 lands on screen column
    // 11+3=14, row 5+2=7, and 99;99 is clamped to (70,20).
    screen.SetWindow(11, 5, 70, 20);
    Feed("\x1b[1;1HA\x1b[99;99HB\x1b[3;4HC");
    EXPECT_EQ(screen.CellAt(11, 5).character, 'A');
    EXPECT_EQ(screen.CellAt(70, 20).character, 'B');
    EXPECT_EQ(screen.CellAt(14, 7).character, 'C');
}

// J with 0 or no value clears from the cursor to the window's end, so row 3 keeps columns 1-4. J
// with 1 clears from the window's start through the cursor column. J with 2 clears all and homes
// the cursor to (1,1).
TEST_F(LocalAnsiTest, EraseInDisplayClearsAfterBeforeOrAll) {
    struct Case {
        std::string_view bytes;
        std::string row2, row3, row4;
        int column, row;
    };
    const Case cases[] = {
        {"\x1b[J", Full(2), "CCCC", "", 5, 3},
        {"\x1b[0J", Full(2), "CCCC", "", 5, 3},
        {"\x1b[1J", "", std::string(5, ' ') + std::string(75, 'C'), Full(4), 5, 3},
        {"\x1b[2J", "", "", "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        FillWindow();
        screen.GotoXY(5, 3);
        Feed(c.bytes);
        EXPECT_EQ(Row(2), c.row2);
        EXPECT_EQ(Row(3), c.row3);
        EXPECT_EQ(Row(4), c.row4);
        // Whatever was asked, the far rows of the window follow the middle ones.
        EXPECT_EQ(Row(1), c.row2 == Full(2) ? Full(1) : "");
        EXPECT_EQ(Row(24), c.row4 == Full(4) ? Full(24) : "");
        ExpectCursorAt(c.column, c.row);
        ExpectStatusRowUntouched();
    }
}

TEST_F(LocalAnsiTest, EraseInDisplayWithAnUnknownValueDoesNothing) {
    FillWindow();
    screen.GotoXY(5, 3);
    // Erase-display value 3 is not one the interpreter handles, so nothing is cleared and the
    // cursor stays.
    Feed("\x1b[3J");
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(Row(row), Full(row));
    ExpectCursorAt(5, 3);
}

// K acts on row 3 alone and never moves the cursor. With value 1 the cursor's own column 5 is
// cleared too.
TEST_F(LocalAnsiTest, EraseInLineClearsAfterBeforeOrAll) {
    struct Case {
        std::string_view bytes;
        std::string row3;
    };
    const Case cases[] = {
        {"\x1b[K", "CCCC"},
        {"\x1b[0K", "CCCC"},
        {"\x1b[1K", std::string(5, ' ') + std::string(75, 'C')},
        {"\x1b[2K", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        FillWindow();
        screen.GotoXY(5, 3);
        Feed(c.bytes);
        EXPECT_EQ(Row(2), Full(2));
        EXPECT_EQ(Row(3), c.row3);
        EXPECT_EQ(Row(4), Full(4));
        ExpectCursorAt(5, 3);
    }
}

TEST_F(LocalAnsiTest, ErasingPaintsTheCurrentBackground) {
    FillWindow();
    // 44 puts blue (PC colour 1) in the background half, so the erased cells take 0x17. The
    // foreground 7 is kept from the starting attribute.
    Feed("\x1b[44m\x1b[3;5H\x1b[K\x1b[2J");
    EXPECT_EQ(screen.CellAt(1, 1), (Cell{' ', 0x17}));
    EXPECT_EQ(screen.CellAt(80, 24), (Cell{' ', 0x17}));
    ExpectStatusRowUntouched();
}

// Two blank rows are inserted at row 3. Rows 3-22 shift to 5-24, and rows 23 and 24 drop off the
// window's bottom instead of reaching row 25. The cursor stays where it was.
TEST_F(LocalAnsiTest, InsertLinePushesTheRowsBelowDownInsideTheWindow) {
    FillWindow();
    screen.GotoXY(7, 3);
    Feed("\x1b[2L");
    EXPECT_EQ(Row(2), Full(2));
    EXPECT_EQ(Row(3), "");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Row(5), Full(3));
    EXPECT_EQ(Row(24), Full(22));
    ExpectCursorAt(7, 3);
    ExpectStatusRowUntouched();
}

// Rows 3 and 4 are deleted. Rows 5-24 move up to 3-22, and two blank rows fill the window's
// bottom.
TEST_F(LocalAnsiTest, DeleteLinePullsTheRowsBelowUpInsideTheWindow) {
    FillWindow();
    screen.GotoXY(7, 3);
    Feed("\x1b[2M");
    EXPECT_EQ(Row(2), Full(2));
    EXPECT_EQ(Row(3), Full(5));
    EXPECT_EQ(Row(22), Full(24));
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Row(24), "");
    ExpectCursorAt(7, 3);
    ExpectStatusRowUntouched();
}

TEST_F(LocalAnsiTest, InsertAndDeleteLineWithoutACountDoNothing) {
    // Unlike the cursor moves, L and M with no count or 0 change nothing.
    for (std::string_view bytes : {"\x1b[L", "\x1b[0L", "\x1b[M", "\x1b[0M"}) {
        SCOPED_TRACE(bytes.substr(1));
        FillWindow();
        screen.GotoXY(7, 3);
        Feed(bytes);
        for (int row = 1; row <= 24; ++row) ASSERT_EQ(Row(row), Full(row)) << "row " << row;
    }
}

TEST_F(LocalAnsiTest, InsertingOrDeletingMoreLinesThanTheWindowHoldsEmptiesItFromTheCursor) {
    // A count of 99 is more than the 22 rows from the cursor to the window's bottom. Rows 3-24 are
    // cleared and row 2, above the cursor, is kept.
    for (std::string_view bytes : {"\x1b[99L", "\x1b[99M"}) {
        SCOPED_TRACE(bytes.substr(1));
        FillWindow();
        screen.GotoXY(1, 3);
        Feed(bytes);
        EXPECT_EQ(Row(2), Full(2));
        for (int row = 3; row <= 24; ++row) ASSERT_EQ(Row(row), "") << "row " << row;
        ExpectStatusRowUntouched();
    }
}

struct AttributeCase {
    std::uint8_t before;
    std::string_view bytes;
    std::uint8_t after;
};

TEST_F(LocalAnsiTest, SelectGraphicRenditionChangesTheAttribute) {
    // Parameters are applied left to right. 1 sets the bright bit (0x07 to 0x0F), while 2 and 22
    // clear it. 5 sets 0x80 and 25 clears it. 4 gives blue foreground and keeps the background
    // (0x67 to 0x61). So 0;31 ends at 0x04, while 31;0 ends at 0x07.
    const AttributeCase cases[] = {
        {0x1E, "\x1b[0m", 0x07},       {0x1E, "\x1b[m", 0x07},
        {0x07, "\x1b[1m", 0x0F},       {0x0F, "\x1b[2m", 0x07},
        {0x0F, "\x1b[22m", 0x07},      {0x07, "\x1b[4m", 0x01},  // blue foreground, the background stays
        {0x67, "\x1b[4m", 0x61},       {0x07, "\x1b[5m", 0x87},
        {0x87, "\x1b[25m", 0x07},      {0x17, "\x1b[1;33m", 0x1E},  // yellow on the current background
        {0x07, "\x1b[33;1m", 0x0E},    {0x4F, "\x1b[0m", 0x07},
        {0x07, "\x1b[1;33;44m", 0x1E}, {0x1E, "\x1b[0;31m", 0x04},  // applied in order
        {0x1E, "\x1b[31;0m", 0x07},    {0x07, "\x1b[3m", 0x07},     // values with no meaning here are ignored
        {0x07, "\x1b[38m", 0x07},      {0x07, "\x1b[48m", 0x07},
        {0x07, "\x1b[90m", 0x07},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        screen.SetTextAttr(c.before);
        Feed(c.bytes);
        EXPECT_EQ(screen.TextAttr(), c.after);
    }
}

TEST_F(LocalAnsiTest, ColourParametersFollowTheAnsiOrderAndKeepTheOtherHalf) {
    // ANSI black, red, green, yellow, blue, magenta, cyan, white are PC 0, 4, 2, 6, 1, 5, 3, 7.
    const int pcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        screen.SetTextAttr(0x1F);  // white on blue
        Feed("\x1b[3" + std::to_string(i) + "m");
        // Example: red (i=1) on 0x1F gives 0x18|4 = 0x1C. On 0x8E, a red background gives
        // 0x8E|0x40 = 0xCE.
        EXPECT_EQ(screen.TextAttr(), 0x18 | pcColor[i]);
        screen.SetTextAttr(0x8E);  // yellow on a bright black
        Feed("\x1b[4" + std::to_string(i) + "m");
        EXPECT_EQ(screen.TextAttr(), 0x8E | (pcColor[i] << 4));
    }
}

TEST_F(LocalAnsiTest, ReverseVideoExchangesTheColoursUntilItIsTurnedOff) {
    // Reverse is interpreter state. Colours set while it is on are stored unswapped and shown
    // swapped. So ESC[7m ESC[31;44m ESC[27m ends at red on blue, 0x14, and ESC[7m ESC[31m shows
    // 0x40. The bright bit stays with the foreground, as 7;1 then 27 gives 0x0F.
    const AttributeCase cases[] = {
        {0x07, "\x1b[7m", 0x70},           {0x07, "\x1b[7m\x1b[7m", 0x70},  // not exchanged twice
        {0x07, "\x1b[7;27m", 0x07},        {0x07, "\x1b[27m", 0x07},
        {0x07, "\x1b[7m\x1b[31m", 0x40},  // the colour is set, then shown exchanged
        {0x07, "\x1b[7m\x1b[44m", 0x71},   {0x07, "\x1b[7m\x1b[31;44m\x1b[27m", 0x14},
        {0x07, "\x1b[7;1m\x1b[27m", 0x0F}, {0x1E, "\x1b[7m\x1b[0m", 0x07},
        {0x1E, "\x1b[7;0;32m", 0x02},  // 0 ends the reverse for the parameters after it
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(1));
        screen.SetTextAttr(c.before);
        Feed(c.bytes);
        EXPECT_EQ(screen.TextAttr(), c.after);
        // Clears the reverse state so it does not carry into the next case.
        Feed("\x1b[0m");
    }
}

TEST_F(LocalAnsiTest, TextIsWrittenInTheCurrentAttribute) {
    // In reverse, bright yellow on blue (0x1E) is shown as 0x69: the colours 6 and 1 trade places
    // and the bright bit stays in the foreground. The byte 0xDB is stored as a cell character like
    // any other.
    Feed("\x1b[1;33;44mHi\x1b[7m!\xdb");
    EXPECT_EQ(screen.CellAt(1, 1), (Cell{'H', 0x1E}));
    EXPECT_EQ(screen.CellAt(2, 1), (Cell{'i', 0x1E}));
    EXPECT_EQ(screen.CellAt(3, 1), (Cell{'!', 0x69}));
    EXPECT_EQ(screen.CellAt(4, 1), (Cell{0xDB, 0x69}));
    ExpectCursorAt(5, 1);
}

TEST_F(LocalAnsiTest, CursorReportIsTypedIntoTheLocalKeyboard) {
    struct Case {
        int column, row;
    };
    const Case cases[] = {{7, 3}, {1, 1}, {80, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
        screen.GotoXY(c.column, c.row);
        // ESC[6n types ESC [ row ; column R into the local keyboard, row first. It draws nothing
        // and leaves the cursor where it is.
        Feed("\x1b[6n");
        EXPECT_EQ(Typed(), "\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.column) + "R");
        ExpectCursorAt(c.column, c.row);
    }
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(Row(row), "");
}

TEST_F(LocalAnsiTest, CursorReportGivesTheWindowPosition) {
    screen.SetWindow(11, 5, 70, 20);
    // The report counts from the window corner, so screen (20,8) in a window starting at (11,5) is
    // reported as row 4, column 10.
    screen.GotoXY(10, 4);  // column 20, row 8 of the screen
    Feed("\x1b[6n");
    EXPECT_EQ(Typed(), "\x1b[4;10R");
}

TEST_F(LocalAnsiTest, OtherDeviceStatusRequestsDoNothing) {
    screen.GotoXY(7, 3);
    // Device status requests without a value, or with 0, 5 or 16, type nothing and draw nothing.
    Feed("\x1b[n\x1b[0n\x1b[5n\x1b[16n");
    EXPECT_EQ(Typed(), "");
    ExpectCursorAt(7, 3);
    EXPECT_EQ(Row(3), "");
}

TEST_F(LocalAnsiTest, SavedCursorIsRestored) {
    // ESC[2J homes the cursor, but ESC[u returns it to the saved (10,5).
    Feed("\x1b[5;10H\x1b[s\x1b[20;70Habc\x1b[2J\x1b[u");
    ExpectCursorAt(10, 5);
    Feed("\x1b[1;1H\x1b[u");  // a save lasts for more than one restore
    ExpectCursorAt(10, 5);
}

TEST_F(LocalAnsiTest, ModeSwitchesOutsideTheTextModesShowNothing) {
    // Private (?), equals and plain mode numbers outside the text-mode set change neither the
    // window nor the cursor.
    for (std::string_view bytes : {"\x1b[?7h", "\x1b[?7l", "\x1b[=7h", "\x1b[4h", "\x1b[25l", "\x1b[?25h"}) {
        SCOPED_TRACE(bytes.substr(1));
        FillWindow();
        screen.GotoXY(7, 3);
        Feed(bytes);
        for (int row = 1; row <= 24; ++row) ASSERT_EQ(Row(row), Full(row)) << "row " << row;
        ExpectCursorAt(7, 3);
    }
}

TEST_F(LocalAnsiTest, TextModeSwitchesBlankTheWindowButNotTheStatusRow) {
    // An h with no value, and the text modes =1h, 2l and =3h, blank only rows 1-24 and home the
    // cursor.
    for (std::string_view bytes : {"\x1b[h", "\x1b[=1h", "\x1b[2l", "\x1b[=3h"}) {
        SCOPED_TRACE(bytes.substr(1));
        FillWindow();
        screen.GotoXY(7, 3);
        Feed(bytes);
        for (int row = 1; row <= 24; ++row) ASSERT_EQ(Row(row), "") << "row " << row;
        ExpectCursorAt(1, 1);
        ExpectStatusRowUntouched();
    }
}

TEST_F(LocalAnsiTest, AnEqualsOrQuestionMarkRightAfterTheBracketIsSkipped) {
    // A ? or = directly after the bracket is skipped, and the parameters after it act as usual. So
    // =1;33m gives bright yellow on black, 0x0E.
    Feed("\x1b[?5;10H");
    ExpectCursorAt(10, 5);
    Feed("\x1b[=2;3H");
    ExpectCursorAt(3, 2);
    Feed("\x1b[=1;33m");
    EXPECT_EQ(screen.TextAttr(), 0x0E);
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(2), "");
}

TEST_F(LocalAnsiTest, AQuestionMarkAfterAParameterEndsTheSequenceAndIsShown) {
    // After parameter 5, the ? ends the sequence. Both it and the following H are drawn as text.
    Feed("\x1b[5?H");
    EXPECT_EQ(Row(1), "?H");
    // The first ? after the bracket is skipped and the second ends the sequence and is drawn at
    // column 3, giving "?H?".
    Feed("\x1b[??");  // only the first one is skipped
    EXPECT_EQ(Row(1), "?H?");
}

TEST_F(LocalAnsiTest, QuotedParametersAreCollectedAndIgnored) {
    FillWindow();
    screen.GotoXY(7, 3);
    // Inside the quotes, digits, ";" and letters that would end a sequence are only text.
    Feed("\x1b[\"2J;5H\"p\x1b['K'p\x1b[\"'\"p\x1b['\"'p");
    for (int row = 1; row <= 24; ++row) ASSERT_EQ(Row(row), Full(row)) << "row " << row;
    ExpectCursorAt(7, 3);
    // The interpreter is back to plain text, and the cursor was never moved.
    Feed("x");
    EXPECT_EQ(screen.CellAt(7, 3).character, 'x');
}

TEST_F(LocalAnsiTest, ParametersAfterTheTenthOverwriteTheTenth) {
    screen.GotoXY(7, 3);
    // The tenth slot receives 31, then 32, then 34, so only 34 (blue, PC 1) applies after the nine
    // resets, giving 0x01.
    Feed("\x1b[0;0;0;0;0;0;0;0;0;31;32;34m");
    EXPECT_EQ(screen.TextAttr(), 0x01);
    // The extras overwrite only slot 10, so the row and column from slots 1 and 2 (4;9) still
    // apply.
    Feed("\x1b[4;9;1;1;1;1;1;1;1;1;1;1;1;1;1;1H");
    ExpectCursorAt(9, 4);
}

TEST_F(LocalAnsiTest, EscapeWithoutABracketShowsTheNextCharacter) {
    struct Case {
        std::string_view bytes;
        std::string row1;
        int column;
    };
    // An ESC followed by anything but [ is dropped, and the next byte is handled as usual. A
    // printable byte is drawn, CR returns to column 1, and a second ESC starts a new sequence.
    const Case cases[] = {
        {"ab\x1bXcd", "abXcd", 6},
        {"\x1b"
         "A",
         "A", 2},                       // not a cursor move
        {"\x1b\x1b[5Cx", "     x", 7},  // a second ESC starts over
        {"abc\x1b\rX", "Xbc", 2},
        {"\x1b;", ";", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        Feed("\x1b[2J");
        Feed(c.bytes);
        EXPECT_EQ(Row(1), c.row1);
        ExpectCursorAt(c.column, 1);
    }
}

TEST_F(LocalAnsiTest, AControlCharacterEndsASequenceAndActs) {
    struct Case {
        std::string_view bytes;
        std::string row1, row2;
    };
    // A control byte inside a sequence drops the parameters and then acts. CR goes to column 1.
    // Backspace from column 4 blanks c and leaves the cursor at 3. Tab goes to column 9. LF goes
    // down a row and keeps column 3. A blank and byte 0x01 are drawn.
    const Case cases[] = {
        {"abc\x1b[3\rX", "Xbc", ""},   {"abc\x1b[2\x08X", "abX", ""}, {"\x1b[2\tX", "        X", ""},
        {"ab\x1b[1\nX", "ab", "  X"},  {"ab\x1b[3 X", "ab X", ""},  // a blank ends it too, and is shown
        {"\x1b[5;\x01X", "\x01X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        Feed("\x1b[2J");
        Feed(c.bytes);
        EXPECT_EQ(Row(1), c.row1);
        EXPECT_EQ(Row(2), c.row2);
    }
}

TEST_F(LocalAnsiTest, SomeFinalsDoNothingAndUnknownOnesAreShown) {
    // The finals @, P, R and p end the sequence and do nothing, with or without parameters.
    for (std::string_view bytes :
         {"\x1b[@", "\x1b[5@", "\x1b[P", "\x1b[3P", "\x1b[R", "\x1b[2;4R", "\x1b[p", "\x1b[1;2p"}) {
        SCOPED_TRACE(bytes.substr(1));
        Feed("\x1b[2J\x1b[3;7H");
        Feed(bytes);
        EXPECT_EQ(Row(3), "");
        ExpectCursorAt(7, 3);
    }
    // The unknown finals z and S are drawn as text without their parameters, and q between them is
    // plain text, giving "zqS".
    Feed("\x1b[2J\x1b[5zq\x1b[1;2S");
    EXPECT_EQ(Row(1), "zqS");
}

TEST_F(LocalAnsiTest, BellSoundsWithoutMovingTheCursor) {
    // The bell goes to the beep handler and takes no cell.
    Feed(
        "a\x07"
        "b");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Row(1), "ab");
}

TEST_F(LocalAnsiTest, BackspaceErasesTheCharacterToTheLeftExceptInColumnOne) {
    // Backspace moves left and blanks the cell it lands on. After abc, two backspaces leave the
    // cursor at column 3 over a blank. Row 1 then shows "aX", because c was blanked and X
    // overwrote b.
    Feed("abc\x08\x08X");
    EXPECT_EQ(Row(1), "aX");
    ExpectCursorAt(3, 1);
    Feed("\r\x08");  // column 1: nothing to erase
    EXPECT_EQ(Row(1), "aX");
    ExpectCursorAt(1, 1);
    Feed("Y");
    EXPECT_EQ(Row(1), "YX");
    // On row 2, z is erased, and the two extra backspaces stop at column 1 instead of wrapping to
    // row 1.
    Feed(
        "\r\nz\x08\x08\x08"
        "Q");  // never back onto the row above
    EXPECT_EQ(Row(1), "YX");
    EXPECT_EQ(Row(2), "Q");
}

TEST_F(LocalAnsiTest, TabMovesToTheNextEighthColumnUpToColumnSeventy) {
    struct Case {
        int from, to;
    };
    // Tab stops are at 9, 17, ..., 73. A tab from a column up to 70 goes to the next stop, for
    // example 8 to 9 and 9 to 17. From 71 onward the cursor stays put.
    const Case cases[] = {{1, 9},   {8, 9},   {9, 17},  {10, 17}, {17, 25},
                          {64, 65}, {65, 73}, {70, 73}, {71, 71}, {80, 80}};
    FillWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        screen.GotoXY(c.from, 5);
        Feed("\t");
        ExpectCursorAt(c.to, 5);
        EXPECT_EQ(Row(5), Full(5));  // a tab moves over the row without blanking it
    }
}

TEST_F(LocalAnsiTest, CarriageReturnAndLineFeedMoveOnlyTheirWay) {
    // CR does not clear the row. LF keeps the column, so Y lands at column 2 of row 2.
    Feed("abc\rX");
    EXPECT_EQ(Row(1), "Xbc");
    Feed("\nY");
    EXPECT_EQ(Row(2), " Y");
    Feed("\r\nZ");
    EXPECT_EQ(Row(3), "Z");
}

TEST_F(LocalAnsiTest, LineFeedOnTheLastWindowRowScrollsOnlyTheWindow) {
    FillWindow();
    // A line feed on row 24 scrolls rows 1-24 up by one and blanks row 24. The cursor stays on row
    // 24 and row 25 is never moved.
    Feed("\x1b[24;1H\n");
    EXPECT_EQ(Row(1), Full(2));
    EXPECT_EQ(Row(23), Full(24));
    EXPECT_EQ(Row(24), "");
    ExpectCursorAt(1, 24);
    ExpectStatusRowUntouched();
}

TEST_F(LocalAnsiTest, TextRunningPastColumnEightyOnTheLastRowScrollsTheWindow) {
    // Columns 75-80 take 012345. The wrap from row 24 scrolls the window, so that text ends on row
    // 23 and 6789 starts row 24, leaving the cursor at column 5.
    Feed("\x1b[24;75H0123456789");
    EXPECT_EQ(Row(23), std::string(74, ' ') + "012345");
    EXPECT_EQ(Row(24), "6789");
    ExpectCursorAt(5, 24);
    ExpectStatusRowUntouched();
}

}  // namespace
}  // namespace dh3
