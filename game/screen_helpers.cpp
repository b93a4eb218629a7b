/*
 * Output shared by the game screens: a key prompt, ANSI text split into writes of 255 characters,
 * and local drawing through the ANSI interpreter. It also chooses between sending a whole screen
 * to the caller and sending the companion terminal a short code while the screen is drawn locally.
 */
#include "game/screen_helpers.h"

#include "door/local_ansi.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/visit_state.h"
#include "platform/local_console.h"
#include "platform/text_file.h"

namespace dh3 {

void PressAnyKey() {
    DoorSetColor(12);
    DoorWrite("Press ");
    DoorSetColor(15);
    DoorWrite("[");
    DoorSetColor(12);
    DoorWrite("Any Key");
    DoorSetColor(15);
    DoorWrite("]");
    DoorSetColor(12);
    DoorWrite(" To Continue");
    DoorSetColor(15);
    DoorWrite(":");
    DoorReadKey();
}

void WriteAnsiText(std::string_view text) {
    // Example: 600 characters go out as writes of 255, 255 and 90, because substr clips the last
    // piece.
    for (std::size_t start = 0; start < text.size(); start += 255) DoorWrite(text.substr(start, 255));
}

void DoorNewLine() {
    DoorWriteLn("");
}

int ShowLocalAnsi(const std::string& name) {
    int error = 0;
    auto content = ReadWholeFile(name, &error);
    if (!content) return error;
    for (unsigned char c : *content) {
        // Byte 26 ends the file's content, so anything after it is not drawn.
        if (c == 26) break;
        RenderLocalAnsi(c);
    }
    return 0;
}

void ShowLocalAnsiText(std::string_view text) {
    for (unsigned char c : text) RenderLocalAnsi(c);
}

std::string TerminalCode(char letter) {
    return std::string{'\x11', '\x14', letter};
}

void ShowScreen(char codeLetter, const std::function<void()>& drawLocally,
                const std::function<void()>& send) {
    DoorClearScreen();
    if (Visit().TerminalDetected) {
        DoorWrite(TerminalCode(codeLetter));
        Console().Screen.ClearScreen();
        drawLocally();
    } else {
        send();
    }
}

void ShowScreenFile(const std::string& name, char codeLetter) {
    // The lambdas capture name by reference, which is valid because ShowScreen runs them before it
    // returns.
    ShowScreen(
        codeLetter, [&name] { ShowLocalAnsi(name); }, [&name] { DoorSendFile(name); });
}

void ShowScreenText(std::string_view picture, char codeLetter) {
    ShowScreen(
        codeLetter, [picture] { ShowLocalAnsiText(picture); }, [picture] { WriteAnsiText(picture); });
}

}  // namespace dh3
