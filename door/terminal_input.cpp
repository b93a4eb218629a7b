#include "door/terminal_input.h"

#include <algorithm>
#include <vector>

#include "door/carrier.h"
#include "door/com_port.h"
#include "door/door_session.h"
#include "door/inactivity.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/sysop_monitor.h"
#include "door/terminal_output.h"
#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {

// How often a wait redraws the status line (and so checks the time limit).
constexpr int kStatusRefreshMs = 1000;

// A local key: the key, 0 for a sysop key that was served, or the scan code of another extended key.
std::uint8_t TakeLocalKey() {
    LocalKeyboard& keyboard = Console().Keyboard;
    std::uint8_t key = keyboard.ReadKey();
    if (key != 0) return key;
    if (!keyboard.KeyPressed()) return 0;
    std::uint8_t scanCode = keyboard.ReadKey();
    return HandleSysopKey(scanCode) ? 0 : scanCode;
}

// A typed key applied to the text being entered, with its echo: backspace takes back the last
// character (nothing to take back, nothing echoed); any other key is added while there is room.
void EditEntry(std::string& entry, std::uint8_t key, std::size_t max) {
    if (key == 8) {
        if (entry.empty()) return;
        entry.pop_back();
        DoorWrite("\b \b");
    } else if (entry.size() < max) {
        entry += static_cast<char>(key);
        DoorWrite(std::string(1, static_cast<char>(key)));
    }
}

// The input filter: a key that is neither an editing key nor printable ASCII becomes ".". A line
// lets a tab through; a field holds a name other callers see, so a tab becomes "." there too.
enum class TabKey { kPasses, kFiltered };

bool PassesFilter(std::uint8_t key, TabKey tab) {
    if (key == 9) return tab == TabKey::kPasses;
    return key == 8 || key == 13 || (key >= 32 && key <= 126);
}

std::uint8_t FilteredKey(TabKey tab) {
    std::uint8_t key = DoorReadKey();
    return PassesFilter(key, tab) ? key : static_cast<std::uint8_t>('.');
}

// A word stacked by an earlier line may hold bytes a field does not take.
std::string FilteredForField(std::string text) {
    for (char& c : text) {
        if (!PassesFilter(static_cast<std::uint8_t>(c), TabKey::kFiltered)) c = '.';
    }
    return text;
}

}  // namespace

void WaitForInput(int timeoutMs) {
    RunBeforeWaitHook();
    DoorSession& door = Door();
    const int lineFd = door.CallerLine ? door.CallerLine->WaitFd() : -1;
    std::vector<int> fds{lineFd, Console().Keyboard.WaitFd()};
    if (door.Monitor) door.Monitor->AddWaitFds(fds);
    std::vector<int> found;
    CurrentClock().WaitReadableFound(fds, timeoutMs, found);
    const auto readable = [&found](int fd) {
        return fd >= 0 && std::find(found.begin(), found.end(), fd) != found.end();
    };
    if (readable(lineFd)) door.CallerLine->InputReadable();
    if (door.Monitor) door.Monitor->Serve(found);
}

std::uint8_t DoorWaitKey() {
    DoorSession& door = Door();
    door.FromRemote = false;
    CheckCarrier();
    CheckCarrier();
    std::int64_t lastStatus = CurrentClock().MonotonicMs();
    if (door.StatusOn) UpdateStatusLine();
    for (;;) {
        CheckCarrier();
        std::uint8_t key = 0;
        // A sysop's key is taken first; the caller's byte then waits for the next pass.
        if (Console().Keyboard.KeyPressed()) {
            key = TakeLocalKey();
            door.FromRemote = false;
            NoteKeyPressed();  // after a sysop key too: the sysop at work counts as activity
        } else if (!door.LocalMode && ComReadChar(key)) {
            door.FromRemote = true;
            NoteKeyPressed();
        }
        CheckCarrier();
        if (key != 0) return key;
        if (door.LocalMode && Console().Keyboard.AtEnd()) EndVisitBySysop();
        CheckInactivity();

        std::int64_t now = CurrentClock().MonotonicMs();
        if (now - lastStatus >= kStatusRefreshMs) {
            lastStatus = now;
            if (door.StatusOn) UpdateStatusLine();
            continue;
        }
        WaitForInput(static_cast<int>(kStatusRefreshMs - (now - lastStatus)));
    }
}

bool DoorKeyAvailable() {
    if (!Door().LocalMode && ComCharReady()) return true;
    return Console().Keyboard.KeyPressed();
}

std::uint8_t DoorReadKey() {
    DoorSession& door = Door();
    for (;;) {
        std::uint8_t key;
        if (door.PendingKey != 0) {
            key = door.PendingKey;
            door.PendingKey = 0;
        } else {
            key = DoorWaitKey();
            if (key == 14) key = 1;
            Delay(20);
            if (key == 27 && DoorKeyAvailable()) {
                std::uint8_t second = DoorWaitKey();
                if (second != '[') {
                    door.PendingKey = second;
                } else {
                    std::uint8_t third = DoorWaitKey();
                    if (third >= '1' && third <= '9' && DoorKeyAvailable()) third = DoorWaitKey();
                    switch (third) {
                        case 'A':
                            key = 5;
                            break;
                        case 'B':
                            key = 24;
                            break;
                        case 'C':
                            key = 4;
                            break;
                        case 'D':
                            key = 19;
                            break;
                        default:
                            key = 0;
                            break;
                    }
                }
            }
        }
        if (key != 0 && key != 1) return key;
    }
}

std::string TakeStackedWord() {
    DoorSession& door = Door();
    if (door.StackBuffer.empty()) return "";
    std::size_t separator = door.StackBuffer.find(';');
    std::string word = door.StackBuffer.substr(0, separator);
    door.StackBuffer = separator == std::string::npos ? "" : door.StackBuffer.substr(separator + 1);
    return word;
}

std::string DoorReadLine() {
    DoorSession& door = Door();
    door.LineCount = 1;
    std::string result = TakeStackedWord();
    if (!result.empty()) {
        DoorWrite(result);
    } else {
        for (std::uint8_t key = FilteredKey(TabKey::kPasses); key != 13; key = FilteredKey(TabKey::kPasses))
            EditEntry(result, key, 255);
        if (result.find(';') != std::string::npos && door.StackingOn) {
            door.StackBuffer = result;
            result = TakeStackedWord();
        }
    }
    DoorWriteLn("");
    return result;
}

std::string DoorReadField(int maxLength, bool boxed) {
    DoorSession& door = Door();
    std::uint8_t foreground = door.CurrentForeground;
    std::uint8_t background = door.CurrentBackground;
    std::size_t max = static_cast<std::size_t>(std::max(maxLength, 0));

    std::string result = FilteredForField(TakeStackedWord());
    if (!result.empty()) {
        DoorSetColor(door.FieldDoneColor);
        result.resize(std::min(result.size(), max));
        DoorWrite(result);
        DoorSetColor(foreground);
        return result;
    }

    if (!door.ColorEnabled) boxed = false;
    int fieldStart = 0;
    if (boxed) {
        DoorSetColor(door.FieldForeground);
        DoorSetBackground(door.FieldBackground);
        DoorWrite(std::string(max, ' ') + std::string(max, '\b'));
        fieldStart = Console().Screen.WhereX();
    }
    for (std::uint8_t key = FilteredKey(TabKey::kFiltered); key != 13; key = FilteredKey(TabKey::kFiltered)) {
        EditEntry(result, key, max);
        if (result.size() > 200) result.erase(0, 1);
    }
    if (boxed) {
        TextScreen& screen = Console().Screen;
        DoorSetColor(door.FieldDoneColor);
        DoorSetBackground(background);
        // Back to the start of the field, the entry again, then blanks over the rest of the box.
        for (int guard = 0; screen.WhereX() > fieldStart && guard < 255; ++guard) DoorWrite("\b");
        DoorWrite(result);
        int blanks = fieldStart + static_cast<int>(max) - screen.WhereX();
        if (blanks > 0) DoorWrite(std::string(static_cast<std::size_t>(blanks), ' '));
        DoorSetColor(foreground);
    }
    DoorWriteLn("");
    if (result.find(';') != std::string::npos) {
        door.StackBuffer = result;
        result = TakeStackedWord();
        result.resize(std::min(result.size(), max));
    }
    return result;
}

}  // namespace dh3
