#include "setup/setup_dialogue.h"

#include <algorithm>
#include <string>

#include "common/text_helpers.h"
#include "platform/input_fields.h"
#include "platform/local_console.h"
#include "platform/local_key_wait.h"
#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "platform/text_window.h"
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

std::string AskText(DialogWindow* window, int row, const char* prompt, int maxLength,
                    const std::string& start = "") {
    std::optional<std::string> text = ReadTextField(TextField{1, row, prompt, maxLength, start});
    if (!text) AbortOnEscape(window);
    return *text;
}

std::string WithoutSurroundingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A value the door reads only up to its first blank (a path, a sysop's name): one with a blank,
// or an empty one where `required`, is refused with a line under the field and asked again,
// starting from what was typed.
std::string AskOneWord(DialogWindow* window, int row, const char* prompt, int maxLength, bool required,
                       const char* emptyRefusal, const char* blankRefusal) {
    std::string typed;
    for (;;) {
        typed = WithoutSurroundingBlanks(AskText(window, row, prompt, maxLength, typed));
        const char* refusal = typed.find(' ') != std::string::npos ? blankRefusal
                              : required && typed.empty()          ? emptyRefusal
                                                                   : nullptr;
        if (refusal == nullptr) return typed;
        Screen().Write("\a");
        Screen().ClearRectangle(1, row + 1, TextScreen::kColumns, row + 1);
        WriteAt(Screen(), 1, row + 1, refusal, kFieldRefusalAttribute);
    }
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
    return AskOneWord(&window, 16, "Please Enter \"FULL\" Path And Filename: ", 50, true,
                      "The door needs the full path of the drop file, for example /sbbs/node1/DOOR.SYS.",
                      "No blanks, please: the door reads the path only up to the first blank.");
}

int AskComPort() {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Com Port", 22, 6);
    for (int port = 1; port <= 4; ++port) {
        window.WriteText(1 + port, kTextColumn, "COM" + std::to_string(port) + "  " + SerialDevicePath(port));
    }
    return AskNumber(&window, 8, "What Comport Will You Be Using: ", 1, 1, 4, kDefaults.ComPort);
}

// On Linux a BBS hands its connection to the door; only a door on a serial line of its own opens
// the port itself.
int AskCommRoutines(int comPort) {
    ClearSetupRows();
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Caller's Line", 75, 5);
    window.WriteText(2, kTextColumn, "1. The BBS connects the caller on standard input/output or a socket");
    window.WriteText(3, kTextColumn, "   (recommended: the way Linux BBSes run their doors)");
    window.WriteText(4, kTextColumn,
                     "2. The door drives the serial port " + SerialDevicePath(comPort) + " itself");
    return AskNumber(&window, 7, "How Does The Caller Reach The Door: ", 1, 1, 2, kDefaults.CommRoutines);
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

constexpr const char* kNameWithBlank =
    "One word, please: the door reads the name only up to the first blank.";

std::string AskSysopFirst() {
    ClearSetupRows();
    return ProperCase(
        AskOneWord(nullptr, 1, "What Is The Sysop's First Name: ", 15, false, "", kNameWithBlank));
}

std::string AskSysopLast() {
    ClearSetupRows();
    return ProperCase(
        AskOneWord(nullptr, 1, "What Is The Sysop's Last Name: ", 15, false, "", kNameWithBlank));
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
        answers.CommRoutines == kCommSerialPort
            ? "[C] Caller's Line    : Serial Port " + SerialDevicePath(answers.ComPort)
            : std::string("[C] Caller's Line    : Standard I/O From The BBS"),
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
    answers.CommRoutines = AskCommRoutines(answers.ComPort);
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
                answers.CommRoutines = AskCommRoutines(answers.ComPort);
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
