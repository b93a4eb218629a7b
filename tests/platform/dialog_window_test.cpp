// The framed windows of the sysop's dialogues.

#include "platform/dialog_window.h"

#include <gtest/gtest.h>

#include "platform/text_screen.h"

namespace dh3 {
namespace {

TEST(DialogWindow, DrawsFrameTitleAndTextAndPutsBackWhatWasUnder) {
    TextScreen screen;
    screen.SetTextAttr(0x4e);
    screen.Write("Something under the window");
    screen.GotoXY(7, 9);
    // A copy of the whole screen, cursor and attribute included, against which Close is checked
    // cell by cell.
    const TextScreen before = screen;

    DialogWindow window(screen);
    // The corners are inclusive: column 12 and row 6 carry the frame, and column 13 stays as it
    // was.
    ASSERT_TRUE(window.Open(1, 1, 12, 6, "Com Port"));
    EXPECT_EQ(screen.RowText(1).substr(0, 12), "\xc9 Com Port \xbb");
    EXPECT_EQ(screen.CellAt(3, 1).attribute, kDialogTitleAttribute);
    EXPECT_EQ(screen.CellAt(1, 6), (Cell{0xc8, kDialogFrameAttribute}));
    EXPECT_EQ(screen.CellAt(12, 3), (Cell{0xba, kDialogFrameAttribute}));
    EXPECT_EQ(screen.CellAt(13, 1), before.CellAt(13, 1));  // nothing beyond the window

    window.WriteText(2, 3, "COM1");
    EXPECT_EQ(screen.RowText(2).substr(0, 12), "\xba COM1     \xba");
    EXPECT_EQ(screen.CellAt(3, 2), (Cell{'C', kDialogTextAttribute}));
    window.WriteText(3, 3, "A line far too long");  // cut inside the frame
    // From column 3, only columns 3 to 11 lie inside the frame, so just the nine characters "A
    // line fa" are written and the frame at column 12 survives.
    EXPECT_EQ(screen.RowText(3).substr(0, 13), "\xba A line fa\xba ");

    window.Close();
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(screen.CellAt(column, row), before.CellAt(column, row)) << column << "," << row;
        }
    }
    // Close also puts back the cursor position and the text attribute saved at Open, not just the
    // covered cells.
    EXPECT_EQ(screen.CursorColumn(), 7);
    EXPECT_EQ(screen.CursorRow(), 9);
    EXPECT_EQ(screen.TextAttr(), 0x4e);
    window.Close();  // a second close changes nothing
    EXPECT_EQ(screen.RowText(1), before.RowText(1));
}

TEST(DialogWindow, ClosesWhenItGoesOutOfScope) {
    TextScreen screen;
    {
        DialogWindow window(screen);
        ASSERT_TRUE(window.Open(1, 1, 80, 11, "DH3 Setup"));
        EXPECT_NE(screen.RowText(5), std::string(80, ' '));
    }
    // The window's destructor closed it, so row 5 is blank again as the fresh screen was.
    EXPECT_EQ(screen.RowText(5), std::string(80, ' '));
}

}  // namespace
}  // namespace dh3
