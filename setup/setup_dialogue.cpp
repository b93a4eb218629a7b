#include "setup/setup_dialogue.h"

#include <algorithm>
#include <string>

#include "common/text_helpers.h"
#include "platform/input_fields.h"
#include "platform/local_console.h"
#include "platform/local_key_wait.h"
#include "platform/run_time_error.h"
#include "setup/node_answers.h"
#include "setup/node_files.h"

namespace dh3 {
namespace {

constexpr int kSetupRows = 23;
constexpr int kTextColumn = 3;  // where the lines of a question window start
const NodeAnswers kDefaults;

TextScreen& Screen() {
    return Console().Screen;
}

// Every question window stands in the top left corner.
void OpenQuestionWindow(DialogWindow& window, const char* title, int width, int height) {
    if (!window.Open(1, 1, width, height, title)) AbortOutOfMemory(nullptr);
}

std::int32_t AskNumber(DialogWindow* window, int row, const char* prompt, int width, std::int32_t minimum,
                       std::int32_t maximum, std::int32_t start) {
    std::optional<std::int32_t> value =
        ReadIntegerField(IntegerField{1, row, prompt, width, minimum, maximum, start});
    if (!value) AbortOnEscape(window);
    return *value;
}

std::string AskText(DialogWindow* window, int row, const char* prompt, int maxLength) {
    std::optional<std::string> text = ReadTextField(TextField{1, row, prompt, maxLength, ""});
    if (!text) AbortOnEscape(window);
    return *text;
}

int AskBbsType() {
    ClearSetupRows();
    DialogWindow window(Screen());
    const int highest = HighestOfferedNumber();
    OpenQuestionWindow(window, "BBS Selection", 30, highest + 3);
    // 1 to 9, then 0 as on the keyboard, then the formats added later.
    for (int line = 0; line <= highest; ++line) {
        const int number = line < 9 ? line + 1 : line == 9 ? 0 : line;
        window.WriteText(2 + line, kTextColumn, BbsTypeChoiceFor(number).Offer.Offered);
    }
    const int width = static_cast<int>(std::to_string(highest).size());
    return AskNumber(&window, 15, "What BBS Interface Are You Going To Be Using: ", width, 0, highest,
                     kDefaults.BbsType);
}

std::string AskBbsFile(int bbsType) {
    ClearSetupRows();
    DialogWindow window(Screen());
    // The example stands on row 4 + the type's number, inside the frame.
    const int exampleRow = 4 + bbsType;
    OpenQuestionWindow(window, "BBS Path", 45, std::max(14, exampleRow + 1));
    window.WriteText(2, kTextColumn, "Full Path and Filename to your BBS file");
    window.WriteText(exampleRow, kTextColumn, BbsTypeChoiceFor(bbsType).Offer.Example);
    return AskText(&window, 16, "Please Enter \"FULL\" Path And Filename: ", 50);
}

int AskComPort() {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Com Port", 12, 6);
    for (int port = 1; port <= 4; ++port) {
        window.WriteText(1 + port, kTextColumn, "COM" + std::to_string(port));
    }
    return AskNumber(&window, 8, "What Comport Will You Be Using: ", 1, 1, 4, kDefaults.ComPort);
}

int AskCommRoutines() {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Comm Routine Select", 75, 4);
    window.WriteText(2, kTextColumn, "1. Use DH3's Internal Comm Routines");
    window.WriteText(3, kTextColumn, "2. Use A Fossil Driver For Communications - Use For Locked Baud Rates");
    return AskNumber(&window, 6, "What Comm Routines Will You Be Using: ", 1, 1, 2, kDefaults.CommRoutines);
}

std::int32_t AskLockedBaud() {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Locked Bauds", 80, 4);
    window.WriteText(2, kTextColumn, "Please enter the locked baud rate you wish to use.  If you don't");
    window.WriteText(3, kTextColumn, "wish to use a locked baud rate then enter a 0.");
    return AskNumber(&window, 6, "Locked Baud Rate (0=None): ", 5, 0, 38400, kDefaults.LockedBaud);
}

std::string AskBbsName() {
    ClearSetupRows();
    return AskText(nullptr, 1, "What Is Your BBS Name: ", 30);
}

std::string AskSysopFirst() {
    ClearSetupRows();
    return ProperCase(AskText(nullptr, 1, "What Is The Sysop's First Name: ", 15));
}

std::string AskSysopLast() {
    ClearSetupRows();
    return ProperCase(AskText(nullptr, 1, "What Is The Sysop's Last Name: ", 15));
}

int AskLineMode() {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Mode Select", 50, 4);
    window.WriteText(2, kTextColumn, "1. Run DH3 in EGA43/VGA50 Line Mode");
    window.WriteText(3, kTextColumn, "2. Run DH3 in normal 25 Line Mode");
    return AskNumber(&window, 6, "What Mode Will You Be Running DH3 In: ", 1, 1, 2, kDefaults.LineMode);
}

// Shows the answers and returns the letter chosen, A to I. Escape here only asks again.
char AskSummaryChoice(const NodeAnswers& answers) {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "DH3 Setup", 80, 11);
    const std::string lines[] = {
        std::string("[A] BBS Type         : ") + BbsTypeChoiceFor(answers.BbsType).Offer.Summary,
        "[B] Com Port         : COM" + std::to_string(answers.ComPort),
        answers.CommRoutines == kCommInternal ? "[C] Comm Routines    : Internal"
                                              : "[C] Comm Routines    : Fossil Driver",
        "[D] BBS Name         : " + answers.BbsName,
        "[E] Sysops First Name: " + answers.SysopFirst,
        "[F] Sysops Last Name : " + answers.SysopLast,
        answers.LineMode == kLineModeTall ? "[G] Line Mode        : EGA 43 / VGA 50 Line"
                                          : "[G] Line Mode        : 25 Lines",
        "[H] Locked Baud Rate : " +
            (answers.LockedBaud == 0 ? std::string("None") : std::to_string(answers.LockedBaud)),
        "[I] Don't Change Anything - Quit And Save",
    };
    int row = 2;
    for (const std::string& line : lines) window.WriteText(row++, 4, line);
    for (;;) {
        std::optional<std::string> choice = ReadTextField(TextField{1, 13, "Your Choice: ", 1, ""});
        // With the keyboard closed no choice will ever come.
        if (!choice && LocalKeysEnded()) AbortOnEscape(&window);
        if (!choice || choice->size() != 1) continue;
        const char letter = UpCase((*choice)[0]);
        if (letter >= 'A' && letter <= 'I') return letter;
    }
}

void ConfigureNode(int node) {
    NodeAnswers answers;
    answers.BbsType = AskBbsType();
    answers.BbsFile = AskBbsFile(answers.BbsType);
    answers.ComPort = AskComPort();
    answers.CommRoutines = AskCommRoutines();
    answers.LockedBaud = AskLockedBaud();
    answers.BbsName = AskBbsName();
    answers.SysopFirst = AskSysopFirst();
    answers.SysopLast = AskSysopLast();
    answers.LineMode = AskLineMode();
    for (char choice = AskSummaryChoice(answers); choice != 'I'; choice = AskSummaryChoice(answers)) {
        switch (choice) {
            case 'A':
                answers.BbsType = AskBbsType();  // the BBS file stays as typed
                break;
            case 'B':
                answers.ComPort = AskComPort();
                break;
            case 'C':
                answers.CommRoutines = AskCommRoutines();
                break;
            case 'D':
                answers.BbsName = AskBbsName();
                break;
            case 'E':
                answers.SysopFirst = AskSysopFirst();
                break;
            case 'F':
                answers.SysopLast = AskSysopLast();
                break;
            case 'G':
                answers.LineMode = AskLineMode();
                break;
            case 'H':
                answers.LockedBaud = AskLockedBaud();
                break;
            default:
                break;
        }
    }
    ClearSetupRows();
    LocalWrite("Writing Config File for Node " + std::to_string(node) + "\r\n\r\n");
    WriteNodeConfig(node, answers);
    LocalWrite("Creating Sample Batch File...\r\n");
    WriteSampleBatch(node);
}

}  // namespace

void ClearSetupRows() {
    TextScreen& screen = Screen();
    screen.SetTextAttr(7);
    screen.ClearRectangle(1, 1, TextScreen::kColumns, kSetupRows);
    screen.RestoreCursor(TextScreen::CursorState{1, 1, false});
}

void AbortOnEscape(DialogWindow* active) {
    if (active != nullptr) active->Close();
    ClearSetupRows();
    LocalWrite("Escape Pressed, DH3_INIT: Aborted!\r\n");
    EndProgram(0);
}

void AbortOutOfMemory(DialogWindow* active) {
    if (active != nullptr) active->Close();
    ClearSetupRows();
    LocalWrite("DH3_INIT: Unable To Open A Window\r\n\r\nError Message: Out Of Memory\r\n");
    EndProgram(0);
}

void RunSetupDialogue() {
    ClearSetupRows();
    const int lines = AskNumber(nullptr, 1, "How Many Lines Is Your BBS: ", 2, 1, 99, 1);
    for (int node = 1; node <= lines; ++node) ConfigureNode(node);
}

}  // namespace dh3
