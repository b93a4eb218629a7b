/*
 * Runs the full-screen setup questions and writes each node's files. RunSetupDialogue asks the
 * number of lines, the shared BBS and sysop names and, when asked for, the game's owner. It then
 * calls ConfigureNode for each node: every question in turn, then a summary loop. Choosing a
 * lettered line runs its change function on the answers and redraws the summary, until the line
 * without a function saves. Escape and window failures end the program through AbortOnEscape and
 * AbortOutOfMemory, which close the active window and clear the dialogue rows first.
 */
#include "setup/setup_dialogue.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "platform/input_fields.h"
#include "platform/local_console.h"
#include "platform/local_key_wait.h"
#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "setup/existing_settings.h"
#include "setup/node_answers.h"
#include "setup/node_files.h"
#include "setup/setup_questions.h"

namespace dh3 {
namespace {

// Rows 1 to 23 belong to the dialogue; ClearSetupRows clears only these.
constexpr int kSetupRows = 23;

TextScreen& Screen() {
    return Console().Screen;
}

// The serial line's own questions, asked only for a door that drives the port itself.
void AskSerialPort(int node, NodeAnswers& answers) {
    answers.ComPort = AskComPort(node, answers.ComPort);
    answers.LockedBaud = AskLockedBaud(node, answers.LockedBaud);
}

// Com port and baud are asked only on a switch to serial from something else. Staying on serial
// keeps them, since the summary has its own lines for both.
void AskCallerLine(int node, NodeAnswers& answers) {
    const int before = answers.CommRoutines;
    answers.CommRoutines = AskCommRoutines(node, before);
    if (answers.CommRoutines == kCommSerialPort && before != kCommSerialPort) AskSerialPort(node, answers);
}

// A line of the summary and the question that changes it; a line without one saves the answers.
struct SummaryLine {
    std::string Text;
    // A null Change marks the save line, and ConfigureNode's loop ends when that line is chosen.
    void (*Change)(int node, NodeAnswers& answers) = nullptr;
};

// Rebuilt from the current answers each time, so changes show at once. The Com Port and Locked
// Baud lines exist only while serial is chosen, and the save line is always last: letters A to H
// with serial, A to F without.
std::vector<SummaryLine> SummaryLines(const NodeAnswers& answers) {
    const DropFileFormat& format = BbsTypeChoiceFor(answers.BbsType);
    const bool serial = answers.CommRoutines == kCommSerialPort;
    std::vector<SummaryLine> lines{
        {std::string("BBS Type         : ") + format.Offer.DropFile + " (" + format.Word + ")",
         [](int node, NodeAnswers& a) { a.BbsType = AskBbsType(node, a.BbsType); }},
        {"Drop File        : " + BbsFileAsWritten(answers.BbsFile),
         [](int node, NodeAnswers& a) { a.BbsFile = AskBbsFile(node, a.BbsType, a.BbsFile); }},
        {serial ? "Caller's Line    : Serial Port " + SerialDevicePath(answers.ComPort)
                : std::string("Caller's Line    : Standard I/O From The BBS"),
         AskCallerLine},
    };
    if (serial) {
        lines.push_back({"Com Port         : COM" + std::to_string(answers.ComPort),
                         [](int node, NodeAnswers& a) { a.ComPort = AskComPort(node, a.ComPort); }});
        lines.push_back(
            {"Locked Baud Rate : " +
                 (answers.LockedBaud == 0 ? std::string("None") : std::to_string(answers.LockedBaud)),
             [](int node, NodeAnswers& a) { a.LockedBaud = AskLockedBaud(node, a.LockedBaud); }});
    }
    lines.push_back({answers.LineMode == kLineModeTall ? "Line Mode        : EGA 43 / VGA 50 Line"
                                                       : "Line Mode        : 25 Lines",
                     [](int node, NodeAnswers& a) { a.LineMode = AskLineMode(node, a.LineMode); }});
    lines.push_back({"Longest Visit    : " + std::to_string(answers.MaxTime) + " Minutes",
                     [](int node, NodeAnswers& a) { a.MaxTime = AskMaxTime(node, a.MaxTime); }});
    lines.push_back({"Don't Change Anything - Quit And Save"});
    return lines;
}

// The letter typed, upper-cased, when it is one of the first `count` letters; Escape only asks again.
char ReadSummaryChoice(DialogWindow& window, int row, int count) {
    for (;;) {
        std::optional<std::string> choice = ReadTextField(TextField{1, row, "Your Choice: ", 1, ""});
        // With the keyboard closed no choice will ever come.
        if (!choice && LocalKeysEnded()) AbortOnEscape(&window);
        // Escape (no choice) and answers that are not one character are ignored, and the field is
        // shown again.
        if (!choice || choice->size() != 1) continue;
        const char letter = UpCase((*choice)[0]);
        // With count 6, "a" to "f" are accepted after UpCase, and "G" is asked again.
        if (letter >= 'A' && letter < 'A' + count) return letter;
    }
}

// Shows the node's answers, each under a letter, and the names every node shares; returns the line
// chosen.
SummaryLine AskSummaryChoice(int node, const NodeAnswers& answers) {
    const std::vector<SummaryLine> lines = SummaryLines(answers);
    const int count = static_cast<int>(lines.size());
    // Lettered lines use rows 2 to count+1 and the two shared names rows count+3 and count+4, so a
    // height of count+5 leaves one row below them; the choice is read two rows under the window.
    const int height = count + 5;
    ClearSetupRows();
    DialogWindow window(Screen());
    const std::string title = "DH3 Setup - Node " + std::to_string(node);
    // nullptr is passed because no window is open yet to close.
    if (!window.Open(1, 1, TextScreen::kColumns, height, title.c_str())) AbortOutOfMemory(nullptr);
    for (int index = 0; index < count; ++index) {
        const std::string letter(1, static_cast<char>('A' + index));
        window.WriteText(2 + index, 4, "[" + letter + "] " + lines[static_cast<std::size_t>(index)].Text);
    }
    window.WriteText(count + 3, 4, "    BBS Name         : " + answers.BbsName);
    window.WriteText(count + 4, 4,
                     "    Sysop            : " + answers.SysopFirst + " " + answers.SysopLast +
                         "   (both the same for every node)");
    const char letter = ReadSummaryChoice(window, height + 2, count);
    // ReadSummaryChoice returns only 'A' to 'A'+count-1, so this index is always in range.
    return lines[static_cast<std::size_t>(letter - 'A')];
}

void WriteNodeFiles(int node, const NodeAnswers& answers) {
    ClearSetupRows();
    LocalWrite("Writing Config File for Node " + std::to_string(node) + "\r\n\r\n");
    WriteNodeConfig(node, answers);
    LocalWrite("Creating Sample Batch File...\r\n");
    WriteSampleBatch(node);
    WriteStartScript(node);
}

// answers is this node's own copy: the shared names set by the caller stay, and every summary
// change lands here before WriteNodeFiles.
void ConfigureNode(int node, NodeAnswers answers) {
    answers.BbsType = AskBbsType(node, answers.BbsType);
    answers.BbsFile = AskBbsFile(node, answers.BbsType, answers.BbsFile);
    answers.CommRoutines = AskCommRoutines(node, answers.CommRoutines);
    if (answers.CommRoutines == kCommSerialPort) AskSerialPort(node, answers);
    answers.LineMode = AskLineMode(node, answers.LineMode);
    answers.MaxTime = AskMaxTime(node, answers.MaxTime);
    // The summary is shown again after each change; the files are written only once the save line
    // is chosen.
    for (SummaryLine chosen = AskSummaryChoice(node, answers); chosen.Change != nullptr;
         chosen = AskSummaryChoice(node, answers)) {
        chosen.Change(node, answers);
    }
    WriteNodeFiles(node, answers);
}

}  // namespace

void ClearSetupRows() {
    TextScreen& screen = Screen();
    screen.SetTextAttr(7);
    screen.ClearRectangle(1, 1, TextScreen::kColumns, kSetupRows);
    screen.RestoreCursor(TextScreen::CursorState{1, 1, false});
}

// Even an aborted setup ends with exit code 0; files from nodes already finished remain.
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

std::optional<GameOwner> RunSetupDialogue(const DialogueStart& start) {
    const int configured = ConfiguredNodes();
    // The first argument is never below 1, even when ConfiguredNodes finds no node yet.
    const int lines = AskLines(std::max(configured, 1), configured, start.Players);
    // The shared names start from node 1's existing configuration and are then set on every node,
    // replacing what each node's own file held.
    const NodeAnswers first = StartingAnswers(1);
    const std::string bbsName = AskBbsName(first.BbsName);
    const std::string sysopFirst = AskSysopFirst(first.SysopFirst);
    const std::string sysopLast = AskSysopLast(first.SysopLast);
    std::optional<GameOwner> owner;
    if (start.AskOwner) owner = AskGameOwner(DirectoryOwnerName(std::filesystem::current_path()));
    // Each node's files are written before the next node is asked, so an escape keeps the earlier
    // nodes' files.
    for (int node = 1; node <= lines; ++node) {
        NodeAnswers answers = StartingAnswers(node);
        answers.BbsName = bbsName;
        answers.SysopFirst = sysopFirst;
        answers.SysopLast = sysopLast;
        ConfigureNode(node, answers);
    }
    return owner;
}

}  // namespace dh3
