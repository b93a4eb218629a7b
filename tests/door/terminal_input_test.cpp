/*
 * Tests of the door's keyboard input, read through DoorReadKey, DoorReadLine and DoorReadField.
 * Each test starts a visit from the DoorTest fixture, types bytes on the caller's scripted line or
 * the local console, and then checks three things: the keys or text that come back, the echo the
 * line was sent, and session fields such as FromRemote, TimeAdjust and FilterOn. The status line
 * is off for every test unless the test turns it back on after StartRemote.
 */
#include "door/terminal_input.h"

#include <gtest/gtest.h>

#include "door/door_session.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

class TerminalInputTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        // The two tests about the status line and the time limit set StatusOn again after
        // StartRemote; every other test reads keys with no status line drawn.
        Door().StatusOn = false;
    }
};

// The caller's cursor sequences come back as single control keys: Up gives 5, Down gives 24, Right
// gives 4 and Left gives 19. A count in the sequence, as in ESC [2B, still yields one key. An ESC
// followed by a plain letter comes back as 27 and then the letter.
TEST_F(TerminalInputTest, TheCallersArrowKeysAndEscape) {
    testing::ScriptedLine& line = StartRemote();
    line.Type(
        "\x1b[A"
        "\x1b[2B"
        "\x1bx");
    EXPECT_EQ(DoorReadKey(), 5);
    EXPECT_EQ(DoorReadKey(), 24);
    EXPECT_EQ(DoorReadKey(), 27);
    EXPECT_EQ(DoorReadKey(), 'x');
    line.Type("\x1b");
    EXPECT_EQ(DoorReadKey(), 27);  // nothing follows it
    line.Type("\x1b[C\x1b[D");
    EXPECT_EQ(DoorReadKey(), 4);
    EXPECT_EQ(DoorReadKey(), 19);
}

// Ctrl-A and Ctrl-N from the line are swallowed, so the first key returned is 'q'. FromRemote is
// true because that key came from the line.
TEST_F(TerminalInputTest, CtrlAAndCtrlNAreNeverReturned) {
    testing::ScriptedLine& line = StartRemote();
    line.Type("\x01\x0eq");
    EXPECT_EQ(DoorReadKey(), 'q');
    EXPECT_TRUE(Door().FromRemote);
}

// A local extended key is a 0 byte followed by a scan code. Up is taken as a sysop key: two
// presses return nothing and leave TimeAdjust at 4. Left returns its scan code 0x4B as 'K', and
// Alt-E returns 0x12 as 18.
TEST_F(TerminalInputTest, LocalExtendedKeysAreSysopKeysOrScanCodes) {
    StartRemote();
    TypeLocal(std::string("\0\x48\0\x48\0\x4b\0\x12", 8));  // Up, Up, Left, Alt-E
    EXPECT_EQ(DoorReadKey(), 'K');
    EXPECT_EQ(DoorReadKey(), 18);
    EXPECT_EQ(Door().TimeAdjust, 4);
    EXPECT_FALSE(Door().FromRemote);
}

// Alt-F pressed twice returns no key of its own, so 'z' is the first key read, and FilterOn ends
// false.
TEST_F(TerminalInputTest, AltFTwiceLeavesTheFilterOffAndNoKey) {
    StartRemote();
    TypeLocal(std::string("\0\x21\0\x21z", 5));
    EXPECT_EQ(DoorReadKey(), 'z');
    EXPECT_FALSE(Door().FilterOn);
}

// The first DoorReadLine echoes the whole typed line but returns only the word before the first
// ';'. Each later read takes the next stacked word and echoes just that word with CR LF. Once 'q'
// has been taken, no stacked word is left.
TEST_F(TerminalInputTest, StackedWordsAreHandedOutOneByOne) {
    testing::ScriptedLine& line = StartRemote();
    line.Type("n;e;q\r");
    EXPECT_EQ(DoorReadLine(), "n");
    EXPECT_EQ(line.TakeSent(), "n;e;q\r\n");
    EXPECT_EQ(DoorReadLine(), "e");
    EXPECT_EQ(line.TakeSent(), "e\r\n");
    EXPECT_EQ(DoorReadLine(), "q");
    EXPECT_EQ(TakeStackedWord(), "");
}

// Backspace removes 'b' and is echoed as BS, space, BS. Ctrl-E and the high byte 0xE9 each become
// '.', both in the returned text and in the echo.
TEST_F(TerminalInputTest, ReadLineEditsAndFiltersKeys) {
    testing::ScriptedLine& line = StartRemote();
    line.Type("ab\bc\x05\xe9\r");
    EXPECT_EQ(DoorReadLine(), "ac..");
    EXPECT_EQ(line.TakeSent(), "ab\b \bc..\r\n");
}

// The leading backspace has nothing to erase, so it is not echoed. The 5-character limit drops
// "fg". The field is first drawn as five white-on-blue spaces with the cursor backed up over them,
// then the entry is repainted in yellow on black, giving attribute 0x0E on the local screen.
TEST_F(TerminalInputTest, FieldsStopAtTheirLengthAndRepaintTheEntry) {
    testing::ScriptedLine& line = StartRemote();
    line.Type("\babcdefg\r");
    EXPECT_EQ(DoorReadField(5, true), "abcde");
    std::string sent = line.TakeSent();
    EXPECT_EQ(sent.rfind("\x1b[1;37m\x1b[44m     \b\b\b\b\babcde", 0), 0u);  // no echo for the backspace
    EXPECT_NE(sent.find("\x1b[1;33m\x1b[40m\b\b\b\b\babcde"), std::string::npos);
    EXPECT_EQ(Row(1), "abcde");
    EXPECT_EQ(Console().Screen.CellAt(1, 1).attribute, 0x0E);
}

// In a field, tab, BEL and ESC each become '.'. A word stacked by DoorReadLine is filtered the
// same way when a field takes it, and it is echoed in yellow and then reset to grey.
TEST_F(TerminalInputTest, AFieldTakesNoTabOrOtherControlByte) {
    testing::ScriptedLine& line = StartRemote();
    line.Type("Evil\tTwin\x07\x1b!\r");
    EXPECT_EQ(DoorReadField(32, false), "Evil.Twin..!");
    EXPECT_EQ(line.TakeSent(), "Evil.Twin..!\r\n");
    // A line lets the tab through; the word it stacks for a field does not.
    line.Type("5;\tKid\r");
    EXPECT_EQ(DoorReadLine(), "5");
    line.TakeSent();
    EXPECT_EQ(DoorReadField(32, false), ".Kid");
    EXPECT_EQ(line.TakeSent(), "\x1b[1;33m.Kid\x1b[0;37m");
    line.Type("a\tb\r");
    EXPECT_EQ(DoorReadLine(), "a\tb");
}

// The status line on row 25 shows the caller's name in capitalised form, whatever case it was
// given in. A TimeLeft of 30 minutes shows as 29:59 once the key arrives at 1500 ms. The line is
// white on blue (0x1F), and the text window keeps its bottom at row 24.
TEST_F(TerminalInputTest, TheStatusLineShowsTheCallerTitleAndTime) {
    StartRemote();
    Door().StatusOn = true;
    Door().FirstName = "nedro";
    Door().LastName = "QUILLBY";
    Door().Title = "Dustharrow ]I[ v.12 Beta";
    Door().TimeLeft = 30;
    Console().Screen.SetWindow(1, 1, 80, 24);
    TypeLocal("k", 1500);
    EXPECT_EQ(DoorReadKey(), 'k');
    std::string status = Row(25);
    EXPECT_EQ(status.substr(0, 13), "Nedro Quillby");
    EXPECT_EQ(status.find("Dustharrow ]I[ v.12 Beta - Node 0"), 23u);  // column 40 - 33 div 2
    EXPECT_EQ(status.substr(69), "29:59");
    EXPECT_EQ(Console().Screen.CellAt(1, 25).attribute, 0x1F);
    EXPECT_EQ(Console().Screen.Window().bottom, 24);
}

// No key ever arrives, so the wait itself runs out the time limit. DoorReadKey ends the visit by
// throwing ProgramExit after the notice has been sent.
TEST_F(TerminalInputTest, TheTimeLimitEndsTheVisitInsideAWait) {
    testing::ScriptedLine& line = StartRemote();
    Door().StatusOn = true;
    Door().TimeLeft = 30;
    Door().InactiveMinutes = 0;
    Console().Screen.SetWindow(1, 1, 80, 24);
    EXPECT_THROW(DoorReadKey(), ProgramExit);
    EXPECT_NE(line.sent.find("(*** Time limit exceeded ***)\r\n\r\n"), std::string::npos);
    // Fewer than 2 whole minutes are left after 29 minutes.
    EXPECT_GE(clock.MonotonicMs(), 29 * 60 * 1000);
    EXPECT_LT(clock.MonotonicMs(), 29 * 60 * 1000 + 2000);
}

}  // namespace
}  // namespace dh3
