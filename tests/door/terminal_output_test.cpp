/*
 * Tests of the door's output calls: colours, cursor moves, clearing, line writing with the More
 * prompt, the local digit filter, and sending or showing files. Each test checks two sides. One is
 * the bytes sent to the caller's line, which TakeSent returns and clears. The other is the local
 * console: Row, CellAt and TextAttr. The checks show how PC colour numbers turn into SGR codes and
 * that the two sides can differ.
 */
#include "door/terminal_output.h"

#include <gtest/gtest.h>

#include "door/door_session.h"
#include "door/terminal_input.h"
#include "platform/local_console.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using TerminalOutputTest = testing::DoorTest;

// PC colours are sent as ANSI colours, with colours above 7 sent as bold. For example, 14 becomes
// "1;33", and background 1 (blue) becomes 44. For DoorSetColors(3, 9), background 9 is taken as 1,
// so the local attribute is (1 << 4) | 3 = 0x13.
TEST_F(TerminalOutputTest, ColoursGoOutAsSgrSequences) {
    testing::ScriptedLine& line = StartRemote();
    DoorSetColor(14);
    EXPECT_EQ(line.TakeSent(), "\x1b[1;33m");
    DoorSetColor(7);
    EXPECT_EQ(line.TakeSent(), "\x1b[0;37m");
    DoorSetBackground(1);
    EXPECT_EQ(line.TakeSent(), "\x1b[44m");
    DoorSetColors(15, 4);
    EXPECT_EQ(line.TakeSent(), "\x1b[1;37;41m");
    DoorSetColors(3, 9);  // a bright background is taken as its dark one
    EXPECT_EQ(line.TakeSent(), "\x1b[0;36;44m");
    EXPECT_EQ(Console().Screen.TextAttr(), 0x13);
}

// RemapFore is applied before anything is sent, so the line, CurrentForeground and the local
// attribute all carry 15 instead of 14.
TEST_F(TerminalOutputTest, RemappedColoursReachBothSides) {
    testing::ScriptedLine& line = StartRemote();
    Door().RemapFore[14] = 15;
    DoorSetColor(14);
    EXPECT_EQ(line.TakeSent(), "\x1b[1;37m");
    EXPECT_EQ(Door().CurrentForeground, 15);
    EXPECT_EQ(Console().Screen.TextAttr() & 0x0F, 15);
}

// StartRemote(false) starts a visit without ANSI. Colour calls then send nothing and leave the
// local attribute unchanged, and clearing the screen sends a single form feed.
TEST_F(TerminalOutputTest, WithoutAnsiColoursDoNothingAndClearingSendsAFormFeed) {
    testing::ScriptedLine& line = StartRemote(false);
    std::uint8_t before = Console().Screen.TextAttr();
    DoorSetColor(14);
    DoorSetBackground(2);
    EXPECT_EQ(line.TakeSent(), "");
    EXPECT_EQ(Console().Screen.TextAttr(), before);
    DoorClearScreen();
    EXPECT_EQ(line.TakeSent(), "\x0c");
}

// DoorGotoXY takes column then row, but the sequence sends row first ("5;10H"). Clearing sends ESC
// [2J, then homes the cursor.
TEST_F(TerminalOutputTest, CursorAndClearing) {
    testing::ScriptedLine& line = StartRemote();
    DoorGotoXY(10, 5);
    EXPECT_EQ(line.TakeSent(), "\x1b[5;10H");
    EXPECT_EQ(Console().Screen.WhereX(), 10);
    EXPECT_EQ(Console().Screen.WhereY(), 5);
    DoorClearScreen();
    EXPECT_EQ(line.TakeSent(), "\x1b[2J\x1b[H");
    EXPECT_EQ(Console().Screen.WhereY(), 1);
}

// A local visit has no line, yet text and colour still reach the local screen.
TEST_F(TerminalOutputTest, ALocalVisitSendsNothing) {
    StartLocal();
    DoorWrite("Howdy");
    DoorSetColor(12);
    EXPECT_EQ(Row(1), "Howdy");
    EXPECT_EQ(Console().Screen.TextAttr() & 0x0F, 12);
}

// The typed 'x' answers the More prompt. No prompt appears for the first 22 lines. The prompt
// comes after the 23rd line's CR LF, is erased again with backspaces and spaces, and leaves cyan
// (3) as the current colour and LineCount at 1.
TEST_F(TerminalOutputTest, WriteLnEndsLinesAndPromptsAfter23) {
    testing::ScriptedLine& line = StartRemote();
    line.Type("x");
    DoorClearScreen();
    line.TakeSent();
    for (int i = 1; i <= 22; ++i) DoorWriteLn("line");
    EXPECT_EQ(line.sent.find("More"), std::string::npos);
    DoorWriteLn("line 23");
    std::string sent = line.TakeSent();
    EXPECT_NE(sent.find("line 23\r\n\x1b[0;36m<\x1b[1;36mMore\x1b[0;36m>\b\b\b\b\b\b      \b\b\b\b\b\b"),
              std::string::npos);
    EXPECT_EQ(Door().CurrentForeground, 3);
    EXPECT_EQ(Door().LineCount, 1);
}

// The digit filter changes only the local copy: the caller still gets the real digits.
TEST_F(TerminalOutputTest, TheDigitFilterMasksOnlyTheLocalScreen) {
    testing::ScriptedLine& line = StartRemote();
    Door().FilterAllowed = true;
    Door().FilterOn = true;
    DoorWrite("Gold: 1234");
    EXPECT_EQ(line.TakeSent(), "Gold: 1234");
    EXPECT_EQ(Row(1), "Gold: ####");
}

// Digits inside escape sequences are not masked, and the sequences still act locally. ESC [3;10H
// puts "Men" at column 10 of row 3. The final "1;31;44" gives bright red on blue, which is
// attribute 0x1C.
TEST_F(TerminalOutputTest, TheDigitFilterLeavesControlSequencesAlone) {
    testing::ScriptedLine& line = StartRemote();
    Door().FilterAllowed = true;
    Door().FilterOn = true;
    const std::string text = "\x1b[2J\x1b[1;33mGold: \x1b[0;37m1234\x1b[3;10HMen: 56\x1b[1;31;44m!";
    DoorWrite(text);
    EXPECT_EQ(line.TakeSent(), text);
    EXPECT_EQ(Row(1), "Gold: ####");
    EXPECT_EQ(Row(3), "         Men: ##!");
    EXPECT_EQ(Console().Screen.CellAt(1, 1).attribute, 0x0E);  // the colours still apply
    EXPECT_EQ(Console().Screen.CellAt(7, 1).attribute, 0x07);
    EXPECT_EQ(Console().Screen.CellAt(17, 3).attribute, 0x1C);
    // A digit after an ESC that starts no sequence is text.
    DoorWrite(
        "\x1b"
        "7");
    EXPECT_EQ(Row(3), "         Men: ##!#");
}

// Ctrl-Z ends the file, so nothing after it is sent or drawn. The "1;31" sequence leaves "Red"
// bright red (0x0C).
TEST_F(TerminalOutputTest, SendFileStopsAtCtrlZAndAMissingFileSendsNothing) {
    testing::ScriptedLine& line = StartRemote();
    WriteFile("PIC.ANS",
              "\x1b[1;31mRed\x1a"
              "SAUCE");
    DoorSendFile("PIC.ANS");
    EXPECT_EQ(line.TakeSent(), "\x1b[1;31mRed");
    EXPECT_EQ(Row(1), "Red");
    EXPECT_EQ(Console().Screen.CellAt(1, 1).attribute, 0x0C);
    DoorSendFile("NONE.ANS");
    EXPECT_EQ(line.TakeSent(), "");
}

// Fifty CR LF lines, enough to bring up the pause prompt twice.
class ShowFileTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        std::string text;
        for (int i = 1; i <= 50; ++i) text += "line " + std::to_string(i) + "\r\n";
        WriteFile("LONG.TXT", text);
    }
};

TEST_F(ShowFileTest, PromptsBeforeLines21And42) {
    testing::ScriptedLine& line = StartRemote();
    // Keys typed while lines are shown are taken by the display, so each answer comes at its prompt.
    line.TypeAt(1, "c");
    line.TypeAt(1500, "c");
    DoorShowFile("LONG.TXT");
    std::string sent = line.TakeSent();
    std::size_t first = sent.find("]on-stop");
    std::size_t second = sent.find("]on-stop", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(sent.find("]on-stop", second + 1), std::string::npos);
    EXPECT_LT(sent.find("line 20\n\r"), first);
    EXPECT_GT(sent.find("line 21\n\r"), first);
    EXPECT_LT(sent.find("line 41\n\r"), second);
    EXPECT_GT(sent.find("line 42\n\r"), second);
    EXPECT_NE(sent.find("line 50\n\r"), std::string::npos);
}

// 'n' at the first prompt shows everything that is left without a second prompt. 's' ends the
// display at the first prompt, with nothing after it.
TEST_F(ShowFileTest, NonStopShowsTheRestAndStopEndsAtOnce) {
    testing::ScriptedLine& line = StartRemote();
    line.TypeAt(1, "n");
    DoorShowFile("LONG.TXT");
    std::string sent = line.TakeSent();
    EXPECT_NE(sent.find("line 50"), std::string::npos);
    EXPECT_EQ(sent.find("]on-stop", sent.find("]on-stop") + 1), std::string::npos);

    line.TypeAt(clock.MonotonicMs() + 1, "s");
    DoorShowFile("LONG.TXT");
    sent = line.TakeSent();
    EXPECT_EQ(sent.find("line 21"), std::string::npos);
    EXPECT_EQ(sent.find("\r\n"), std::string::npos);  // no blank line after a stop
}

// For a missing file, only this one notice is sent.
TEST_F(ShowFileTest, AMissingFileIsReported) {
    testing::ScriptedLine& line = StartRemote();
    DoorShowFile("GONE.DOC");
    EXPECT_EQ(line.TakeSent(), "File (GONE.DOC) is missing!  Please inform your sysop!\r\n");
}

}  // namespace
}  // namespace dh3
