/*
 * Asks each setup question on the terminal and returns the answer, starting the field from the
 * value the caller offers. Node questions open a DialogWindow in the top left corner, write their
 * explanation lines inside it and read the field on a row below it. The line count, the names and
 * the owner write grey notes from row 4 and read on row 1 instead, with no window. Numbers go
 * through AskNumber and text through AskText, and both end the program on Escape. One-word answers
 * and the owner are trimmed and asked again, with a refusal line, until they pass their rule.
 */
#include "setup/setup_questions.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/text_helpers.h"
#include "platform/dialog_window.h"
#include "platform/input_fields.h"
#include "platform/local_console.h"
#include "platform/serial_line.h"
#include "platform/text_window.h"
#include "setup/new_game.h"
#include "setup/node_answers.h"
#include "setup/node_files.h"
#include "setup/setup_dialogue.h"

namespace dh3 {
namespace {

constexpr int kTextColumn = 3;              // where the lines of a question window start
constexpr int kNoteRow = 4;                 // where the notes of a question without a window start
constexpr std::uint8_t kNoteAttribute = 7;  // light grey on black

TextScreen& Screen() {
    return Console().Screen;
}

// Every question window stands in the top left corner; its title names the node asked about.
void OpenQuestionWindow(DialogWindow& window, const std::string& title, int node, int width, int height) {
    ClearSetupRows();
    const std::string titled = title + " - Node " + std::to_string(node);
    if (!window.Open(1, 1, width, height, titled.c_str())) AbortOutOfMemory(nullptr);
}

// Reads an integer bounded to minimum..maximum and offered from start. A missing value (Escape)
// goes to AbortOnEscape with the window, and the dereference below relies on that call not coming
// back.
std::int32_t AskNumber(DialogWindow* window, int row, const char* prompt, int width, std::int32_t minimum,
                       std::int32_t maximum, std::int32_t start) {
    std::optional<std::int32_t> value =
        ReadIntegerField(IntegerField{1, row, prompt, width, minimum, maximum, start});
    if (!value) AbortOnEscape(window);
    return *value;
}

// Text counterpart of AskNumber: at most maxLength characters, starting from start, with Escape
// going to AbortOnEscape.
std::string AskText(DialogWindow* window, int row, const char* prompt, int maxLength,
                    const std::string& start) {
    TextField field{1, row, prompt, maxLength, start};
    field.offered = true;
    std::optional<std::string> text = ReadTextField(field);
    if (!text) AbortOnEscape(window);
    return *text;
}

// Trims spaces only, not tabs. For "  ab c ", first is 2 and the last non-blank is 5, so substr(2,
// 4) gives "ab c". An empty or all-blank text returns "" before find_last_not_of is reached.
std::string WithoutSurroundingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Rings the bell and wipes the whole row across the screen, so a longer earlier refusal leaves
// nothing behind, then writes the refusal in the refusal colour.
void ShowRefusal(int row, const std::string& refusal) {
    Screen().Write("\a");
    Screen().ClearRectangle(1, row, TextScreen::kColumns, row);
    WriteAt(Screen(), 1, row, refusal, kFieldRefusalAttribute);
}

// A value the door reads only up to its first blank (a path, a sysop's name): one the rule refuses
// is refused with a line under the field and asked again, starting from what was typed.
std::string AskOneWord(DialogWindow* window, int row, const char* prompt, int maxLength,
                       const std::string& start, const char* (*refusalOf)(std::string_view)) {
    // Each round starts from the last trimmed answer, so a refused value is offered again for
    // editing instead of the original start. Trimming comes before the rule, so blanks around a
    // value are never what gets it refused.
    std::string typed = start;
    for (;;) {
        typed = WithoutSurroundingBlanks(AskText(window, row, prompt, maxLength, typed));
        const char* refusal = refusalOf(typed);
        if (refusal == nullptr) return typed;
        ShowRefusal(row + 1, refusal);
    }
}

// A question without a window, asked once for every node.
void ShowForEveryNode(const std::string& note) {
    ClearSetupRows();
    WriteAt(Screen(), 1, kNoteRow, note, kNoteAttribute);
}

// "DH31.CFG is", "DH31.CFG to DH33.CFG are"
std::string ConfigurationsHere(int configured) {
    return configured == 1 ? NodeConfigName(1) + " is" : "DH31.CFG to " + NodeConfigName(configured) + " are";
}

// " 1 = DOOR32.SYS    (DOOR32)   Mystic, ..."
std::string OfferLine(int number) {
    const DropFileFormat& format = BbsTypeChoiceFor(number);
    // Builds fixed columns: the number right-aligned in two places, the drop file padded or cut to
    // column 19, and the bracketed word padded or cut to column 30. With " 1 = " plus the
    // 10-character DOOR32.SYS, the first resize adds 4 spaces.
    std::string line = (number < 10 ? " " : "") + std::to_string(number) + " = " + format.Offer.DropFile;
    line.resize(19, ' ');
    line += std::string("(") + format.Word + ")";
    line.resize(30, ' ');
    return line + format.Offer.WrittenBy;
}

}  // namespace

int AskLines(int start, int configured, int players) {
    ClearSetupRows();
    // Notes stack downward from row 4, so with no configurations the player lines move up to take
    // row 4.
    int row = kNoteRow;
    if (configured > 0) {
        WriteAt(Screen(), 1, row++, ConfigurationsHere(configured) + " here: every answer starts from them.",
                kNoteAttribute);
    }
    if (players > 0) {
        WriteAt(Screen(), 1, row++,
                "This game has " + PlayersText(players) + ": your settings are saved and the game is kept,",
                kNoteAttribute);
        WriteAt(Screen(), 1, row++, "unless you ask for a fresh game at the end.", kNoteAttribute);
    }
    return AskNumber(nullptr, 1, "How Many Lines Is Your BBS: ", 2, 1, kMaxNodes, start);
}

std::string AskBbsName(const std::string& start) {
    ShowForEveryNode("The same for every node.");
    return AskText(nullptr, 1, "What Is Your BBS Name: ", kBbsNameLength, start);
}

std::string AskSysopFirst(const std::string& start) {
    ShowForEveryNode("The same for every node; \"dh3 /S\" logs you in under your name.");
    // ProperCase runs after SysopNameRefusal, so the rule judges the name as it was typed.
    return ProperCase(AskOneWord(nullptr, 1, "What Is The Sysop's First Name: ", kSysopNameLength, start,
                                 SysopNameRefusal));
}

std::string AskSysopLast(const std::string& start) {
    ShowForEveryNode("The same for every node; \"dh3 /S\" logs you in under your name.");
    return ProperCase(
        AskOneWord(nullptr, 1, "What Is The Sysop's Last Name: ", kSysopNameLength, start, SysopNameRefusal));
}

std::optional<GameOwner> AskGameOwner(const std::string& start) {
    ClearSetupRows();
    WriteAt(Screen(), 1, kNoteRow, "At the end, the game directory and every file in it become this user's,",
            kNoteAttribute);
    WriteAt(Screen(), 1, kNoteRow + 1, "so that the door can write its files when the BBS starts it.",
            kNoteAttribute);
    WriteAt(Screen(), 1, kNoteRow + 2, "USER or USER:GROUP; nothing leaves the owners as they are.",
            kNoteAttribute);
    // Starts from the offered owner and, after a refusal, from what was typed. ParseGameOwner
    // fills refusal, which goes on row 2, just under the field.
    std::string typed = start;
    for (;;) {
        typed = WithoutSurroundingBlanks(
            AskText(nullptr, 1, "Which User Does Your BBS Run Doors As: ", 32, typed));
        // An empty answer, including one of only blanks since it is trimmed, is the only way out
        // of the loop without an owner.
        if (typed.empty()) return std::nullopt;
        std::string refusal;
        if (std::optional<GameOwner> owner = ParseGameOwner(typed, &refusal)) return owner;
        ShowRefusal(2, refusal);
    }
}

int AskBbsType(int node, int start) {
    const int highest = HighestOfferedNumber();
    std::vector<std::pair<int, std::string>> lines;  // row, text
    int row = 2;
    for (int number = 1; number <= highest; ++number) {
        const char* heading = BbsTypeChoiceFor(number).Offer.Heading;
        if (heading != nullptr) {
            // Headings after the first line get a blank row above them.
            if (row > 2) ++row;
            lines.emplace_back(row++, heading);
        }
        lines.emplace_back(row++, OfferLine(number));
    }
    lines.emplace_back(++row, "The word in brackets is the BBSTYPE that " + NodeConfigName(node) + " gets.");
    // Example: two offers with a heading only on the first. The heading takes row 2, the offers
    // rows 3 and 4, and the closing note row 6 after a blank, so height is 7 and the field sits at
    // row 9, under the window.
    const int height = row + 1;
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "BBS Selection", node, TextScreen::kColumns, height);
    for (const auto& [line, text] : lines) window.WriteText(line, kTextColumn, text);
    // The offered type is clamped into 1..highest, so a stored type outside the list still gives a
    // valid start.
    return AskNumber(&window, height + 2, "What BBS Interface Are You Going To Be Using: ", 2, 1, highest,
                     std::clamp(start, 1, highest));
}

std::string AskBbsFile(int node, int bbsType, const std::string& start) {
    // The drop file name and example come from the offer of the bbsType already answered for this
    // node.
    const SetupOffer& offer = BbsTypeChoiceFor(bbsType).Offer;
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "BBS Path", node, 64, 6);
    window.WriteText(2, kTextColumn, "Full Path and Filename to your BBS file");
    window.WriteText(
        3, kTextColumn,
        std::string("(the ") + offer.DropFile + " your BBS writes for node " + std::to_string(node) + ")");
    window.WriteText(5, kTextColumn, std::string("Example: ") + offer.Example);
    // The path is one word: BbsFileRefusal judges it after trimming, and a refusal shows on row 9.
    return AskOneWord(&window, 8, "Please Enter \"FULL\" Path And Filename: ", kBbsFileLength, start,
                      BbsFileRefusal);
}

// On Linux a BBS hands its connection to the door; only a door on a serial line of its own opens
// the port itself.
int AskCommRoutines(int node, int start) {
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Caller's Line", node, 75, 5);
    window.WriteText(2, kTextColumn, "1. The BBS connects the caller on standard input/output or a socket");
    window.WriteText(3, kTextColumn, "   (recommended: the way Linux BBSes run their doors)");
    window.WriteText(4, kTextColumn,
                     "2. The door drives a serial port, " + SerialDevicePath(1) + " to " +
                         SerialDevicePath(4) + ", itself");
    return AskNumber(&window, 7, "How Does The Caller Reach The Door: ", 1, 1, 2, start);
}

int AskComPort(int node, int start) {
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Com Port", node, 30, 6);
    // Rows 2 to 5 list COM1 to COM4 with each one's SerialDevicePath, matching the 1..4 range of
    // the answer.
    for (int port = 1; port <= 4; ++port) {
        window.WriteText(1 + port, kTextColumn, "COM" + std::to_string(port) + "  " + SerialDevicePath(port));
    }
    return AskNumber(&window, 8, "What Comport Will You Be Using: ", 1, 1, 4, start);
}

std::int32_t AskLockedBaud(int node, std::int32_t start) {
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Locked Bauds", node, TextScreen::kColumns, 4);
    window.WriteText(2, kTextColumn, "Please enter the locked baud rate you wish to use.  If you don't");
    window.WriteText(3, kTextColumn, "wish to use a locked baud rate then enter a 0.");
    // 0 lies inside the range and stands for no locked baud, as the window's text says. The field
    // is five digits wide.
    return AskNumber(&window, 6, "Locked Baud Rate (0=None): ", 5, 0, kMaxLockedBaud, start);
}

int AskLineMode(int node, int start) {
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Mode Select", node, TextScreen::kColumns, 7);
    window.WriteText(2, kTextColumn, "1. Run DH3 in EGA43/VGA50 Line Mode");
    window.WriteText(3, kTextColumn, "2. Run DH3 in normal 25 Line Mode");
    window.WriteText(5, kTextColumn, "This concerns only the sysop's local screen, as in a local visit");
    window.WriteText(6, kTextColumn, "(dh3 /L); callers always get 25 lines.");
    return AskNumber(&window, 9, "What Mode Will You Be Running DH3 In: ", 1, 1, 2, start);
}

std::int32_t AskMaxTime(int node, std::int32_t start) {
    DialogWindow window(Screen());
    OpenQuestionWindow(window, "Longest Visit", node, 75, 4);
    window.WriteText(2, kTextColumn, "The most minutes a caller gets for one visit, even when the BBS");
    window.WriteText(3, kTextColumn, "grants more (MAXTIME). Without it the door allows 60.");
    // The offered value is clamped into 1..kLongestMaxTime, so a stored 0 is offered as 1.
    return AskNumber(&window, 6, "Longest Visit In Minutes: ", 4, 1, kLongestMaxTime,
                     std::clamp(start, 1, kLongestMaxTime));
}

bool AskFreshGame(int players) {
    ClearSetupRows();
    const std::string prompt =
        "This game has " + PlayersText(players) + ". Delete them and start a fresh game? (y/N) ";
    // Reads a one-character field starting empty. Unlike the other questions, Escape here does not
    // end the program: it gives nullopt, which counts as no, as does an empty answer.
    std::optional<std::string> answer = ReadTextField(TextField{1, 1, prompt, 1, ""});
    return answer && answer->size() == 1 && UpCase((*answer)[0]) == 'Y';
}

}  // namespace dh3
