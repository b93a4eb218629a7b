// The sysop's help window, opened with Alt-H on the local keyboard.

#include "door/sysop_help.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door_session.h"
#include "door/terminal_input.h"
#include "platform/local_console.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using SysopHelpTest = testing::DoorTest;

// Alt-H, sent as a zero byte followed by scan code 0x23, opens the window on the local screen
// only, and the caller's line receives just the stand-by notice.
TEST_F(SysopHelpTest, TheSysopSeesTheKeysAndTheCallerOnlyTheStandByLine) {
    testing::ScriptedLine& line = StartRemote();
    Console().Screen.SetWindow(1, 1, 80, 24);
    Door().Title = "Dustharrow ]I[ v.12 Beta";
    TextScreen& screen = Console().Screen;
    screen.GotoXY(1, 24);
    screen.Write("the game's last line");
    TypeLocal(std::string("\0\x23", 2));
    line.TypeAt(5000, "q");
    EXPECT_EQ(DoorReadKey(), 'q');  // Alt-H itself does not reach the game

    EXPECT_EQ(line.sent, "\r\nSysop using system, please stand-by....\r\n");

    struct Text {
        int row;
        const char* text;
        int colour;
    };
    const Text texts[] = {
        {2, "<<< (DOOR HELP WINDOW) >>>", 14},
        {5, "Alt-I: System Info", 11},
        {6, "Alt-C: Chat Mode", 11},
        {7, "Alt-D: Drop to DOS", 11},
        {8, "Alt-H: Help (This Screen)", 11},
        {9, "Alt-F: Filter Toggle", 11},
        {10, "Alt-E: On-Line Editor (If Any)", 11},
        {11, "Up-Arrow: Time Limit +2", 11},
        {12, "Dn-Arror: Time Limit -2", 11},
        {22, "Dustharrow ]I[ v.12 Beta", 14},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        const std::string text = t.text;
        // Each line is centred on column 40: "Alt-C: Chat Mode" has 16 characters, so it starts in
        // column 32, with 30 blanks before it inside the frame and 32 after, 78 in all.
        const int column = 40 - static_cast<int>(text.size()) / 2;
        std::string inside = Row(t.row).substr(1, 78);
        EXPECT_EQ(inside, std::string(column - 2, ' ') + text + std::string(80 - column - text.size(), ' '));
        // Or-ing 0x10 into the text colour keeps the blue background, while the blank just before
        // the text is white on blue, 0x1F.
        EXPECT_EQ(screen.CellAt(column, t.row).attribute, t.colour | 0x10);
        EXPECT_EQ(screen.CellAt(column - 1, t.row).attribute, 0x1F);
    }

    // A double line around rows 1 to 23, white on blue.
    const std::string top = "\xc9" + std::string(78, '\xcd') + "\xbb";
    const std::string bottom = "\xc8" + std::string(78, '\xcd') + "\xbc";
    EXPECT_EQ(Row(1), top);
    EXPECT_EQ(Row(23), bottom);
    // Rows 3, 13 and 20 carry no text, so they show only the frame's side characters, both in
    // white on blue.
    for (int row : {3, 13, 20}) {
        EXPECT_EQ(Row(row), "\xba" + std::string(78, ' ') + "\xba") << "row " << row;
        EXPECT_EQ(screen.CellAt(1, row).attribute, 0x1F);
        EXPECT_EQ(screen.CellAt(80, row).attribute, 0x1F);
    }
    EXPECT_EQ(Row(24), "");  // the window replaced what stood on the screen
    EXPECT_EQ(screen.WhereX(), 1);
    // When drawing is done, the cursor rests at column 1 of row 20, inside the frame.
    EXPECT_EQ(screen.WhereY(), 20);
}

}  // namespace
}  // namespace dh3
