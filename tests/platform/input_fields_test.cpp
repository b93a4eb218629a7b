// The number and text fields of the sysop's dialogues, typed on a scripted keyboard.

#include "platform/input_fields.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/signals.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

class InputFieldTest : public testing::DoorTest {
  protected:
    // The screen's rows at every wait for a key.
    void RecordScreens() {
        SetBeforeWaitHook([this] {
            std::vector<std::string> rows{""};
            for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
            screens.push_back(rows);
        });
    }
    IntegerField LinesField() const { return IntegerField{1, 3, "How Many: ", 2, 1, 99, 1}; }

    std::vector<std::vector<std::string>> screens;
};

TEST_F(InputFieldTest, IntegerFieldTakesItsStartWithEnterAndReplacesItWhenTyped) {
    struct Case {
        std::string keys;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"\r", 1},         // Enter alone: the starting value
        {"7\r", 7},        // the first digit replaces the starting value
        {"123\r", 12},     // no more digits than the width
        {"45\b\b6\r", 6},  // Backspace
        {"\b3\r", 3},      // Backspace on the starting value edits it
        {"a 4x\r", 4},     // letters and blanks are passed over
        {std::string("\0\x48"
                     "5\r",
                     4),
         5},  // an extended key (Up) means nothing
    };
    for (const Case& c : cases) {
        ResetDoorAndConsole();
        TypeLocal(c.keys);
        EXPECT_EQ(ReadIntegerField(LinesField()), c.expected) << c.keys;
    }
}

TEST_F(InputFieldTest, KeysTypedLaterAreWaitedForBySleeping) {
    TypeLocal("4", 2500);
    TypeLocal("\r", 6000);
    EXPECT_EQ(ReadIntegerField(LinesField()), 4);
    EXPECT_GE(clock.WaitedMs(), 6000);  // the waits slept on the clock until the keys came
}

TEST_F(InputFieldTest, IntegerFieldShowsPromptAndValueAtItsPlace) {
    RecordScreens();
    TypeLocal("42\r");
    ASSERT_EQ(ReadIntegerField(IntegerField{5, 4, "Rate: ", 5, 0, 38400, 0}), 42);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front()[4], "    Rate: 0");
    const TextScreen& screen = Console().Screen;
    EXPECT_EQ(screen.CellAt(5, 4), (Cell{'R', kFieldPromptAttribute}));
    EXPECT_EQ(screen.CellAt(11, 4), (Cell{'4', kFieldDoneAttribute}));
    EXPECT_EQ(screen.CellAt(15, 4), (Cell{' ', kFieldDoneAttribute}));  // the field is five cells wide
    EXPECT_EQ(screen.CellAt(16, 4), (Cell{' ', 7}));
}

TEST_F(InputFieldTest, NumberOutOfRangeIsRefusedAndAskedAgain) {
    RecordScreens();
    // Below the range, above it, and nothing at all; each refusal waits for a key.
    TypeLocal(
        "0\rx"
        "\b\rx"
        "7\r");
    const TextScreen& screen = Console().Screen;
    Console().Screen.SetTextAttr(0x17);
    Console().Screen.ClearRectangle(1, 4, 80, 4);  // something under the message to be put back
    const Cell under = screen.CellAt(1, 4);
    int beeps = 0;
    Console().Screen.SetBeepHandler([&beeps] { ++beeps; });
    EXPECT_EQ(ReadIntegerField(IntegerField{1, 3, "How Many: ", 2, 1, 99, 1}), 7);
    EXPECT_EQ(beeps, 2);
    int refusals = 0;
    for (const auto& rows : screens) refusals += rows[4] == kInvalidNumberText;
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(screen.CellAt(1, 4), under);  // the message is gone again
    EXPECT_EQ(Row(3), "How Many: 7");
}

TEST_F(InputFieldTest, RefusedNumberStartsAgainFromTheStartingValue) {
    TypeLocal("99999\rx\r");
    EXPECT_EQ(ReadIntegerField(IntegerField{1, 1, "Locked: ", 5, 0, 38400, 0}), 0);
}

TEST_F(InputFieldTest, EscapeAndAClosedKeyboardEndFieldsWithoutAnswer) {
    TypeLocal("12\x1b");
    EXPECT_EQ(ReadIntegerField(LinesField()), std::nullopt);
    TypeLocal("abc\x1b");
    EXPECT_EQ(ReadTextField(TextField{1, 1, "Name: ", 10, ""}), std::nullopt);
    // Escape while the refusal waits is just the key that ends the wait.
    TypeLocal(
        "0\r\x1b"
        "5\r");
    EXPECT_EQ(ReadIntegerField(LinesField()), 5);

    // A signal that asks the program to end (a hang-up, SIGTERM) ends the field before keys typed.
    RequestTermination(SIGTERM);
    TypeLocal("5\r");
    EXPECT_EQ(ReadIntegerField(LinesField()), std::nullopt);
    ClearTerminationRequest();
    EXPECT_EQ(ReadIntegerField(LinesField()), 5);

    keys->closeWhenEmpty = true;
    TypeLocal("ab");
    EXPECT_EQ(ReadTextField(TextField{1, 1, "Name: ", 10, ""}), std::nullopt);
    EXPECT_EQ(ReadIntegerField(LinesField()), std::nullopt);
}

TEST_F(InputFieldTest, TextFieldKeepsToItsLengthAndEditsWithBackspace) {
    struct Case {
        std::string keys;
        std::string expected;
    };
    const Case cases[] = {
        {"\r", ""},
        {"Dusty Trails\r", "Dusty Tra"},  // nine characters at most
        {"abcd\b\bX\r", "abX"},
        {std::string("a\0\x4b"
                     "b\tc\r",
                     7),
         "abc"},                               // extended keys and control characters are passed over
        {"E:\\\x82t\xe9\r", "E:\\\x82t\xe9"},  // CP437 letters are kept
    };
    for (const Case& c : cases) {
        ResetDoorAndConsole();
        TypeLocal(c.keys);
        EXPECT_EQ(ReadTextField(TextField{1, 1, "Name: ", 9, ""}), c.expected) << c.keys;
    }
}

TEST_F(InputFieldTest, TextFieldStartsFromItsTextOfferedWholeOrToBeEdited) {
    struct Case {
        std::string keys;
        bool offered;
        std::string expected;
    };
    const Case cases[] = {
        {"\r", true, "Old Name"},       // Enter alone takes the offered text
        {"New\r", true, "New"},         // the first character typed replaces it
        {"\t\bX\r", true, "Old NamX"},  // Backspace edits it; a control character changes nothing
        {" x\r", true, " x"},           // a blank is a character typed
        {"\r", false, "Old Name"},      // a start to be edited
        {"s\r", false, "Old Names"},    // typing goes on behind it
        {"\b\b\r", false, "Old Na"},
    };
    for (const Case& c : cases) {
        ResetDoorAndConsole();
        TypeLocal(c.keys);
        TextField field{1, 1, "Name: ", 9, "Old Name"};
        field.offered = c.offered;
        EXPECT_EQ(ReadTextField(field), c.expected) << c.keys << " offered " << c.offered;
    }
}

TEST_F(InputFieldTest, LongTextScrollsWithinTheRowAndIsKeptWhole) {
    RecordScreens();
    const std::string prompt = "Please Enter \"FULL\" Path And Filename: ";     // 39 columns, 41 left
    const std::string path = "/srv/bbs/nodes/node12/dropfiles/today/DOOR.SYS";  // 46 characters
    TypeLocal(path + "\r");
    EXPECT_EQ(ReadTextField(TextField{1, 16, prompt, 50, ""}), path);
    const std::string shown = Row(16);
    EXPECT_EQ(shown.size(), 80u);
    EXPECT_EQ(shown.substr(prompt.size()), path.substr(path.size() - 41));
    // While typing, the end of the text stays in sight with the cursor behind it.
    const std::string typing = screens.back()[16];
    EXPECT_EQ(typing.substr(prompt.size()), path.substr(path.size() - 40));
}

}  // namespace
}  // namespace dh3
