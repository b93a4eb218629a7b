/*
 * Sends each piece of door output to the caller's line, unless LocalMode is set, and shows the
 * same bytes on the local screen. Most writes check the carrier first. Colors pass through the
 * session's remap tables and leave as ANSI sequences, while CurrentForeground and
 * CurrentBackground record them so input fields can restore them. DoorWriteLn counts lines and
 * pauses at a More prompt. DoorShowFile pages a text file with its own prompt and abort keys.
 */
#include "door/terminal_output.h"

#include <algorithm>

#include "door/carrier.h"
#include "door/com_port.h"
#include "door/door_session.h"
#include "door/local_ansi.h"
#include "door/terminal_input.h"
#include "platform/local_console.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

// Indexed by color 0 to 15. Values above 100 mark the bright half, which ColorSequence sends as
// bold: color 14 gives 133, sent as "ESC[1;33m".
constexpr int kForegroundValues[16] = {30,  34,  32,  36,  31,  35,  33,  37,
                                       130, 134, 132, 136, 131, 135, 133, 137};
constexpr int kBackgroundValues[8] = {40, 44, 42, 46, 41, 45, 43, 47};

// Every write is cut to its first 255 bytes before it reaches either side.
std::string_view CutTo255(std::string_view text) {
    return text.substr(0, std::min<std::size_t>(text.size(), 255));
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Shows text on the local screen: ANSI interpreted, and digits masked when the sysop asked. Only
// digits shown as text are masked: those inside a control sequence are its numbers.
void ShowLocally(std::string_view text) {
    DoorSession& door = Door();
    // Masking needs both the sysop's toggle (Alt-F) and FilterAllowed.
    const bool masked = door.FilterOn && door.FilterAllowed;
    if (door.AnsiMode) {
        for (unsigned char c : text) {
            if (masked && IsDigit(c) && door.LocalAnsi.ShowsAsText(c)) c = '#';
            RenderLocalAnsi(c);
        }
        return;
    }
    // Without ANSI interpretation, every digit byte is masked.
    std::string local(text);
    if (masked)
        std::replace_if(
            local.begin(), local.end(), [](char c) { return IsDigit(c); }, '#');
    Console().Screen.Write(local);
}

// "ESC[0;37m" or "ESC[1;33m" for a foreground value, with an optional background value.
std::string ColorSequence(int foregroundValue, int backgroundValue = -1) {
    std::string sequence = foregroundValue > 100 ? "\x1b[1;" + std::to_string(foregroundValue - 100)
                                                 : "\x1b[0;" + std::to_string(foregroundValue);
    // With a background, 133 and 44 give "ESC[1;33;44m".
    if (backgroundValue >= 0) sequence += ";" + std::to_string(backgroundValue);
    return sequence + "m";
}

}  // namespace

int ForegroundValue(int color) {
    // The mask keeps the index in range: color 18 uses entry 2 and gives 32.
    return kForegroundValues[color & 0x0F];
}
int BackgroundValue(int color) {
    return kBackgroundValues[color & 0x07];
}

void DoorWrite(std::string_view text) {
    text = CutTo255(text);
    CheckCarrier();
    if (!Door().LocalMode) ComSendString(text);
    ShowLocally(text);
}

void DoorWriteLn(std::string_view text) {
    text = CutTo255(text);
    DoorSession& door = Door();
    CheckCarrier();
    std::string line(text);
    line += "\r\n";
    if (!door.LocalMode) ComSendString(line);
    ShowLocally(line);
    // LineCount starts at 1 after a clear, so the prompt comes after every 23 lines.
    // DoorMorePrompt writes only with DoorWrite, so it never re-enters here.
    if (++door.LineCount >= 24) {
        door.LineCount = 1;
        DoorMorePrompt();
    }
}

void DoorMorePrompt() {
    DoorSetColor(3);
    DoorWrite("<");
    DoorSetColor(11);
    DoorWrite("More");
    DoorSetColor(3);
    DoorWrite(">");
    // Any key goes on. DoorReadKey itself skips 0 and 1.
    DoorReadKey();
    // Six backspaces, blanks, backspaces cover the six characters of "<More>".
    const std::string erase = std::string(6, '\b') + std::string(6, ' ') + std::string(6, '\b');
    DoorWrite(erase);
    Console().Screen.Write(erase);
}

void DoorClearScreen() {
    DoorSession& door = Door();
    // Terminals of the xterm kind leave the cursor where it was on ESC[2J; ANSI-BBS terminals
    // home it. Homing it ourselves puts the next screen at the top left on both.
    if (!door.LocalMode) ComSendString(door.AnsiMode ? "\x1b[2J\x1b[H" : "\x0c");
    Console().Screen.ClearScreen();
    door.LineCount = 1;
}

void DoorSetColor(int color) {
    DoorSession& door = Door();
    if (!door.ColorEnabled) return;
    // Only the low four bits choose the remap entry. The mapped value, not the requested one, is
    // stored and sent.
    std::uint8_t mapped = door.RemapFore[color & 0x0F];
    if (door.LocalColor) Console().Screen.SetTextColor(mapped);
    door.CurrentForeground = mapped;
    // In local mode, the screen and CurrentForeground are already set; nothing goes to the line.
    if (door.LocalMode) return;
    CheckCarrier();
    ComSendString(ColorSequence(ForegroundValue(mapped)));
}

void DoorSetBackground(int color) {
    DoorSession& door = Door();
    if (!door.ColorEnabled) return;
    std::uint8_t mapped = door.RemapBack[color & 0x07];
    // A mapped value of 9 to 15 folds to 1 to 7. An 8 stays and BackgroundValue's mask turns it
    // into 40.
    if (mapped > 8) mapped = static_cast<std::uint8_t>(mapped - 8);
    if (door.LocalColor) Console().Screen.SetTextBackground(mapped);
    door.CurrentBackground = mapped;
    if (door.LocalMode) return;
    CheckCarrier();
    ComSendString("\x1b[" + std::to_string(BackgroundValue(mapped)) + "m");
}

void DoorSetColors(int foreground, int background) {
    DoorSession& door = Door();
    if (!door.ColorEnabled) return;
    foreground &= 0x0F;
    if (background > 8) background -= 8;
    background &= 0x07;
    if (door.LocalColor) {
        Console().Screen.SetTextColor(foreground);
        Console().Screen.SetTextBackground(background);
    }
    door.CurrentForeground = static_cast<std::uint8_t>(foreground);
    door.CurrentBackground = static_cast<std::uint8_t>(background);
    if (door.LocalMode) return;
    CheckCarrier();
    // One sequence carries both colors.
    ComSendString(ColorSequence(ForegroundValue(foreground), BackgroundValue(background)));
}

void DoorGotoXY(int x, int y) {
    Console().Screen.GotoXY(x, y);
    // ANSI takes the row first: DoorGotoXY(10, 5) sends "ESC[5;10H".
    std::string sequence = "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
    CheckCarrier();
    if (!Door().LocalMode) ComSendString(sequence);
}

void DoorSendFile(const std::string& name) {
    auto content = ReadWholeFile(name);
    if (!content) return;
    // Everything before the end-of-file mark goes out as one piece: the caller's line is looked at
    // once for the whole screen, not for every byte of it.
    const std::string_view screen = std::string_view(*content).substr(0, content->find('\x1a'));
    if (screen.empty()) return;
    CheckCarrier();
    if (!Door().LocalMode) ComSendString(screen);
    ShowLocally(screen);
}

void DoorShowFile(const std::string& name) {
    auto content = ReadWholeFile(name);
    if (!content) {
        DoorWriteLn("File (" + name + ") is missing!  Please inform your sysop!");
        return;
    }
    std::vector<std::string> lines = SplitTextLines(*content);
    DoorSetColor(9);
    int lineCounter = 1;
    bool stop = false;
    bool nonStop = false;
    std::uint8_t lastKey = 0;
    // The visible pieces total 38 characters, which the 38 backspaces below take back.
    static const std::pair<int, const char*> kPrompt[] = {
        {3, "More"}, {7, ":"},     {12, " ["}, {15, "C"}, {12, "]ontinue"}, {7, ", "},        {12, "["},
        {15, "S"},   {12, "]top"}, {7, ", "},  {12, "["}, {15, "N"},        {12, "]on-stop"}, {7, "? "}};
    for (std::size_t next = 0; next < lines.size() && !stop; ++next) {
        // The counter starts at 1 and returns to 1 after a prompt, so each page holds 20 lines.
        if (lineCounter == 21 && !nonStop) {
            for (const auto& [color, piece] : kPrompt) {
                DoorSetColor(color);
                DoorWrite(piece);
            }
            std::uint8_t answer = DoorReadKey();
            DoorWrite(std::string(38, '\b'));
            Console().Screen.ClearToEndOfLine();
            if (answer == 'S' || answer == 's') stop = true;
            if (answer == 'N' || answer == 'n') nonStop = true;
            DoorSetColor(9);
            lineCounter = 0;
        }
        ++lineCounter;
        // Lines go out with DoorWrite, so DoorWriteLn's own line count and More prompt stay out of
        // this paging.
        if (!stop) DoorWrite(lines[next] + "\n\r");
        if (DoorKeyAvailable()) lastKey = DoorReadKey();
        // A 19 pauses until the next key, which then takes its place.
        if (lastKey == 19) lastKey = DoorReadKey();
        // Key 11 or 3 ends the display. ComPurgeOutput drops whatever is still queued for the
        // caller.
        if (lastKey == 11 || lastKey == 3) {
            if (!Door().LocalMode) ComPurgeOutput();
            DoorWriteLn("");
            return;
        }
    }
    // The display ends in color 9, not in the color from before it.
    DoorSetColor(9);
}

}  // namespace dh3
