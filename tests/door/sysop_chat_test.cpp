// The sysop's chat with the caller, started with Alt-C on the local keyboard.

#include "door/sysop_chat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/terminal_input.h"
#include "platform/local_console.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

const std::string kAltC("\0\x2e", 2);
const std::string kChatOpened = "\r\n\x1b[1;31mChat mode enabled.  ESC exits.\r\n\x1b[1;34m";

class SysopChatTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        Console().Screen.SetWindow(1, 1, 80, 24);
    }

    // Opens the chat from the local keyboard.
    testing::ScriptedLine& OpenChat() {
        testing::ScriptedLine& line = StartRemote();
        TypeLocal(kAltC);
        return line;
    }

    // The caller ends the chat with ESC once all was typed; the game's next key comes long after.
    // The chat is over when the game gets that key and not one typed in the chat.
    void EndChatAndExpectTheGamesKey(testing::ScriptedLine& line) {
        line.TypeAt(30000, "\x1b");
        line.TypeAt(60000, "z");
        EXPECT_EQ(DoorReadKey(), 'z');
    }

    int AttributeAt(int column, int row) const { return Console().Screen.CellAt(column, row).attribute; }
};

TEST_F(SysopChatTest, AWordTypedPastColumn75MovesToTheNextLineWithItsCorrection) {
    testing::ScriptedLine& line = OpenChat();
    // The blank leaves the cursor in column 71; "hel", a wrong "x" taken back, "lo" ends in column 75.
    line.Type(std::string(69, 'a') + " helx\blo ok");
    EndChatAndExpectTheGamesKey(line);

    EXPECT_EQ(Row(2), "Chat mode enabled.  ESC exits.");
    EXPECT_EQ(Row(3), std::string(69, 'a'));
    EXPECT_EQ(Row(4), "hello okChat mode ended!");
    const std::string erasedWord = "\b \b\b \b\b \b\b \b\b \b";
    EXPECT_NE(line.sent.find("helx\b \blo" + erasedWord + "\r\nhello ok\x1b[0;37mChat mode ended!\r\n"),
              std::string::npos);
}

struct WrapCase {
    const char* name;
    std::string typed;
    std::vector<std::string> rows;  // from row 3
    int lineCount;                  // lines ended by a wrap count for the pause prompt, CR ones not
};

class ChatWrapTest : public SysopChatTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ChatWrapTest, ALineWithoutABlankBreaksWhereItIs) {
    testing::ScriptedLine& line = OpenChat();
    line.Type(GetParam().typed);
    EndChatAndExpectTheGamesKey(line);
    const std::vector<std::string>& rows = GetParam().rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Row(3 + static_cast<int>(i)), rows[i]) << "row " << 3 + i;
    EXPECT_EQ(Door().LineCount, GetParam().lineCount);
}

INSTANTIATE_TEST_SUITE_P(Lines, ChatWrapTest,
                         ::testing::Values(WrapCase{"OneLongWord",
                                                    std::string(80, 'b'),
                                                    {std::string(75, 'b'), "bbbbbChat mode ended!"},
                                                    5},
                                           WrapCase{"ABlankBeforeEnterIsForgotten",
                                                    "a b\r" + std::string(80, 'c'),
                                                    {"a b", std::string(75, 'c'), "cccccChat mode ended!"},
                                                    5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SysopChatTest, EachSideTypesInItsColourAndEitherEndsWithEscape) {
    for (bool callerEnds : {true, false}) {
        SCOPED_TRACE(callerEnds ? "the caller presses ESC" : "the sysop presses ESC");
        ResetDoorAndConsole();
        Console().Screen.SetWindow(1, 1, 80, 24);
        const std::int64_t start = clock.MonotonicMs();
        testing::ScriptedLine& line = StartRemote();
        Door().DefaultForeground = 10;
        Door().EndChat = "Back to the range.";
        TypeLocal(kAltC, start);
        line.Type("hi");
        TypeLocal("yo", start + 10000);
        if (callerEnds) {
            line.TypeAt(start + 20000, "\x1b");
        } else {
            TypeLocal("\x1b", start + 20000);
        }
        line.TypeAt(start + 30000, "z");
        EXPECT_EQ(DoorReadKey(), 'z');

        EXPECT_EQ(Row(3), "hiyoBack to the range.");
        EXPECT_EQ(AttributeAt(1, 3), 14);
        EXPECT_EQ(AttributeAt(2, 3), 14);
        EXPECT_EQ(AttributeAt(3, 3), 9);
        EXPECT_EQ(AttributeAt(4, 3), 9);
        EXPECT_EQ(AttributeAt(5, 3), 10);  // ENDCHAT in the default colour
        // The ESC that ends the chat reaches neither screen, whoever pressed it.
        EXPECT_EQ(line.sent, kChatOpened + "\x1b[1;33mhi\x1b[1;34myo\x1b[1;32mBack to the range.\r\n");
    }
}

TEST_F(SysopChatTest, NoOtherControlKeyFromEitherSideReachesTheScreens) {
    const std::int64_t start = clock.MonotonicMs();
    testing::ScriptedLine& line = StartRemote();
    TypeLocal(kAltC, start);
    // The caller: Ctrl-L, an up arrow (code 5 once read), Ctrl-X, a tab and DEL between the letters.
    line.Type(
        "a\x0c"
        "b\x1b[Ac\x18\td\x7f"
        "e");
    // The sysop: Ctrl-G, a line feed, Alt-E (an extended key with no sysop action: its scan code is
    // 18), Ctrl-Z, Ctrl-E.
    TypeLocal(std::string("f\x07g\nh\0\x12i\x1aj\x05k", 12), start + 10000);
    TypeLocal("\x1b", start + 20000);
    line.TypeAt(start + 30000, "z");
    EXPECT_EQ(DoorReadKey(), 'z');

    EXPECT_EQ(Row(3), "abcdefghijkChat mode ended!");
    EXPECT_EQ(line.sent, kChatOpened + "\x1b[1;33mabcde\x1b[1;34mfghijk\x1b[0;37mChat mode ended!\r\n");
}

TEST_F(SysopChatTest, BackspaceBlanksTheCharacterOnBothScreens) {
    testing::ScriptedLine& line = OpenChat();
    line.Type("abc\b\bd");
    EndChatAndExpectTheGamesKey(line);
    EXPECT_EQ(Row(3), "adChat mode ended!");
    EXPECT_NE(line.sent.find("abc\b \b\b \bd"), std::string::npos);
}

}  // namespace
}  // namespace dh3
