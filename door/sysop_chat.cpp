#include "door/sysop_chat.h"

#include <cstdint>
#include <string>

#include "common/text_helpers.h"
#include "door/carrier.h"
#include "door/door_session.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {

constexpr int kCallerColor = 14;
constexpr int kSysopColor = 9;
constexpr int kLastColumn = 75;  // a line that grows beyond this wraps
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEscape = 27;

int CursorColumn() {
    return Console().Screen.WhereX();
}

// Where the line breaks and what moves down with the break.
struct WrapState {
    int wrapColumn = 0;  // where the word after the line's last blank starts; 0 when none
    std::string word;    // the word being typed, carried to the next line when the line wraps
};

void WrapLine(WrapState& state) {
    if (state.wrapColumn == 0 || state.wrapColumn >= CursorColumn()) {
        // No blank to break at on this line: the word goes on below as it is.
        DoorWriteLn("");
        return;
    }
    while (CursorColumn() > state.wrapColumn) DoorWrite("\b \b");
    DoorWriteLn("");
    DoorWrite(state.word);
}

// What the chat shows of a key: backspace, Enter and the characters. Any other control byte (an
// arrow, Alt-E, a Ctrl key, ESC) would reach the caller's terminal as a command of its own, so it
// is left out on both screens.
bool IsShown(std::uint8_t key) {
    return key == kBackspace || key == kCarriageReturn || !IsControlByte(static_cast<char>(key));
}

void EchoKey(std::uint8_t key, WrapState& state) {
    DoorWrite(std::string(1, static_cast<char>(key)));
    if (key == kBackspace) {
        DoorWrite(" \b");
        if (!state.word.empty()) state.word.pop_back();
    } else if (key == kCarriageReturn) {
        DoorWrite("\n");
        state.wrapColumn = 0;
        state.word.clear();
    } else if (key == ' ') {
        state.wrapColumn = CursorColumn();
        state.word.clear();
    } else {
        state.word += static_cast<char>(key);
    }
    // A wrap leaves the wrap column as it was: a carried word that outgrows its new line breaks there again.
    if (CursorColumn() > kLastColumn) WrapLine(state);
}

}  // namespace

void SysopChat() {
    DoorSession& door = Door();
    DoorWriteLn("");
    DoorSetColor(12);
    DoorWriteLn("Chat mode enabled.  ESC exits.");
    DoorSetColor(kSysopColor);
    bool lastFromRemote = false;
    WrapState state;
    for (;;) {
        CheckCarrier();
        const std::uint8_t key = DoorReadKey();
        CheckCarrier();
        if (key == kEscape) break;  // from either side; neither screen shows it
        if (!IsShown(key)) continue;
        if (door.FromRemote != lastFromRemote) {
            DoorSetColor(door.FromRemote ? kCallerColor : kSysopColor);
            lastFromRemote = door.FromRemote;
        }
        EchoKey(key, state);
    }
    DoorSetColor(door.DefaultForeground);
    DoorWriteLn(door.EndChat);
}

}  // namespace dh3
