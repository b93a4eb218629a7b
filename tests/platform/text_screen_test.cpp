/*
 * Tests TextScreen, a grid of cells each holding a character and an attribute, with a cursor and a
 * window. The cases check writing at the cursor with the current colors, control characters and
 * the wrap at the last column. They also check scrolling inside the window, cursor moves outside
 * the window being ignored, and line insertion, deletion and clearing.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

// RowText gives the full row, so trailing spaces are cut; for a row of spaces find_last_not_of
// gives npos, and npos + 1 wraps to 0, giving an empty string.
std::string Trimmed(const TextScreen& screen, int row) {
    std::string text = screen.RowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextScreen, WritesAtTheCursorWithTheCurrentAttribute) {
    TextScreen screen;
    screen.SetTextColor(14);
    screen.SetTextBackground(1);
    screen.GotoXY(5, 3);
    screen.Write("Hi");
    // Positions count from 1, so column 5 has four spaces before it.
    EXPECT_EQ(Trimmed(screen, 3), "    Hi");
    // The attribute holds the background in the high nibble and the foreground in the low: 1 * 16
    // + 14 = 0x1E.
    EXPECT_EQ(screen.CellAt(5, 3), (Cell{'H', 0x1E}));
    EXPECT_EQ(screen.WhereX(), 7);
}

TEST(TextScreen, ControlCharactersMoveAndOtherBytesShowTheirGlyphs) {
    TextScreen screen;
    // Two backspaces after c take the cursor back to b's column, so X replaces b; the byte 1 is
    // stored as a glyph and moves nothing.
    screen.Write("abc\b\bX\r\nY\x01");
    EXPECT_EQ(Trimmed(screen, 1), "aXc");
    EXPECT_EQ(Trimmed(screen, 2), "Y\x01");
}

TEST(TextScreen, TheLastColumnWrapsOnlyWhenAnotherCharacterFollows) {
    TextScreen screen;
    screen.Write(std::string(80, 'x'));
    // After the 80th column the cursor stays on row 1 until another character comes, so the CR LF
    // below moves to row 2 without a blank row.
    EXPECT_EQ(screen.CursorRow(), 1);
    screen.Write("\r\n");
    EXPECT_EQ(screen.CursorRow(), 2);  // no empty line after a full line
    screen.Write(std::string(81, 'y'));
    // Of the 81 characters, 80 fill row 2 and the last wraps to column 1 of row 3.
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(screen.CellAt(1, 3).character, 'y');
}

TEST(TextScreen, ScrollingStaysInsideTheWindow) {
    TextScreen screen;
    screen.SetCell(1, 25, Cell{'S', 0x1F});  // the status row
    // A window of rows 1 to 24 leaves row 25 outside it.
    screen.SetWindow(1, 1, 80, 24);
    for (int i = 1; i <= 24; ++i) screen.Write("line " + std::to_string(i) + "\r\n");
    EXPECT_EQ(Trimmed(screen, 1), "line 2");
    EXPECT_EQ(Trimmed(screen, 23), "line 24");
    EXPECT_EQ(Trimmed(screen, 24), "");
    EXPECT_EQ(screen.CellAt(1, 25).character, 'S');
}

TEST(TextScreen, PositionsOutsideTheWindowLeaveTheCursor) {
    TextScreen screen;
    screen.SetWindow(1, 1, 80, 24);
    screen.GotoXY(10, 5);
    screen.GotoXY(1, 25);
    screen.GotoXY(81, 1);
    screen.GotoXY(0, 3);
    // Row 25, column 81 and column 0 all lie outside the window, so each of those moves is ignored
    // and the cursor stays at 10, 5.
    EXPECT_EQ(screen.WhereX(), 10);
    EXPECT_EQ(screen.WhereY(), 5);
}

TEST(TextScreen, ClearingAndLineOperationsUseTheWindowAndAttribute) {
    TextScreen screen;
    for (int row = 1; row <= 4; ++row) {
        screen.GotoXY(1, row);
        screen.Write("row" + std::to_string(row));
    }
    screen.GotoXY(1, 2);
    screen.InsertLine();
    EXPECT_EQ(Trimmed(screen, 2), "");
    EXPECT_EQ(Trimmed(screen, 3), "row2");
    screen.DeleteLine();
    EXPECT_EQ(Trimmed(screen, 2), "row2");
    screen.GotoXY(3, 1);
    screen.SetTextBackground(4);
    screen.ClearToEndOfLine();
    // Clearing starts at the cursor's column 3, leaving the first two characters.
    EXPECT_EQ(Trimmed(screen, 1), "ro");
    // The cleared cells take the new background 4 with the foreground still 7, giving 0x47.
    EXPECT_EQ(screen.CellAt(80, 1).attribute, 0x47);
    screen.ClearScreen();
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 1);
    EXPECT_EQ(Trimmed(screen, 3), "");
}

}  // namespace
}  // namespace dh3
