/*
 * Interprets the bytes sent to the caller so that the sysop's console shows the same text. Render
 * is a per-byte state machine: ESC opens a sequence, a following '[' starts the parameter phase,
 * digits and ';' fill parameters_, and quotes divert bytes into quoted_. The first other byte is
 * the final, which Act carries out. The state lives in the interpreter held by the door session,
 * so a sequence may arrive split across calls to RenderLocalAnsi.
 */
#include "door/local_ansi.h"

#include <algorithm>

#include "door/door_session.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/pc_colors.h"
#include "platform/text_screen.h"

namespace dh3 {
namespace {

// Swaps the three low foreground and background bits and keeps intensity and blink (0x88). For
// example, 0x1E has foreground 6 and background 1 and becomes 0x08|0x60|0x01 = 0x69. Applied
// twice, it gives the attribute back.
std::uint8_t Exchanged(std::uint8_t attribute) {
    int foreground = attribute & 0x07;
    int background = (attribute >> 4) & 0x07;
    return static_cast<std::uint8_t>((attribute & 0x88) | (foreground << 4) | background);
}

}  // namespace

// An ESC in the middle of a sequence drops that sequence and starts afresh.
void LocalAnsiInterpreter::StartSequence() {
    inSequence_ = true;
    inParameters_ = false;
    atParameterStart_ = false;
    parameters_.fill(0);
    parameterIndex_ = 0;
    quote_ = 0;
    quoted_.clear();
}

void LocalAnsiInterpreter::Render(std::uint8_t character, TextScreen& screen, LocalKeyboard& keyboard) {
    if (character == 27) {
        StartSequence();
        return;
    }
    // Only '[' may follow ESC; otherwise the ESC is dropped and the byte is shown as text.
    if (inSequence_ && !inParameters_) {
        inSequence_ = false;
        if (character == '[') {
            inSequence_ = true;
            inParameters_ = true;
            atParameterStart_ = true;
            return;
        }
        WriteOrdinary(character, screen);
        return;
    }
    if (!inSequence_) {
        WriteOrdinary(character, screen);
        return;
    }

    // Inside ESC [ ...
    if (quote_ != 0) {
        if (character == quote_) {
            quote_ = 0;
        } else {
            quoted_ += static_cast<char>(character);
        }
        return;
    }
    // '=' or '?' is skipped only as the first byte after '['; later in the sequence it ends the
    // sequence as a final.
    bool parameterStart = atParameterStart_;
    atParameterStart_ = false;
    if (parameterStart && (character == '=' || character == '?')) return;
    if (character >= '0' && character <= '9') {
        int& value = parameters_[parameterIndex_];
        // The cap keeps long digit runs from overflowing: ESC[99999999A stops at 1000000.
        value = std::min(value * 10 + (character - '0'), 1000000);
        return;
    }
    if (character == ';') {
        if (parameterIndex_ < 9) {
            ++parameterIndex_;
        } else {
            parameters_[9] = 0;  // after the tenth, further numbers overwrite the tenth
        }
        return;
    }
    if (character == '"' || character == '\'') {
        quote_ = character;
        return;
    }
    // The state is cleared before acting, so text written by Act is not taken as part of the
    // sequence.
    inSequence_ = false;
    inParameters_ = false;
    Act(character, screen, keyboard);
}

void LocalAnsiInterpreter::Act(std::uint8_t final, TextScreen& screen, LocalKeyboard& keyboard) {
    const TextWindow& window = screen.Window();
    int width = window.right - window.left + 1;
    int height = window.bottom - window.top + 1;
    int p1 = parameters_[0];
    int p2 = parameters_[1];
    // Cursor moves treat a zero or missing count as 1 and stop at the window edge. From column 5,
    // ESC[10D goes to column 1.
    int count = p1 == 0 ? 1 : p1;
    int x = screen.WhereX();
    int y = screen.WhereY();
    switch (final) {
        case 'A':
            screen.GotoXY(x, std::max(1, y - count));
            break;
        case 'B':
            screen.GotoXY(x, std::min(height, y + count));
            break;
        case 'C':
            screen.GotoXY(std::min(width, x + count), y);
            break;
        case 'D':
            screen.GotoXY(std::max(1, x - count), y);
            break;
        case 'H':
        case 'f':
            // The row comes first and the column second, each 0 meaning 1 and each clipped to the
            // window. ESC[5;100H in an 80-column window lands at row 5, column 80.
            screen.GotoXY(std::min(width, p2 == 0 ? 1 : p2), std::min(height, p1 == 0 ? 1 : p1));
            break;
        case 'J': {
            // Mode 0 clears from the cursor to the window end, 1 from the window start to the
            // cursor, and 2 the whole screen; other modes do nothing.
            int column = screen.CursorColumn(), row = screen.CursorRow();
            if (p1 == 0) {
                screen.ClearRectangle(column, row, window.right, row);
                screen.ClearRectangle(window.left, row + 1, window.right, window.bottom);
            } else if (p1 == 1) {
                screen.ClearRectangle(window.left, window.top, window.right, row - 1);
                screen.ClearRectangle(window.left, row, column, row);
            } else if (p1 == 2) {
                screen.ClearScreen();
            }
            break;
        }
        case 'K': {
            int column = screen.CursorColumn(), row = screen.CursorRow();
            if (p1 == 0) screen.ClearRectangle(column, row, window.right, row);
            if (p1 == 1) screen.ClearRectangle(window.left, row, column, row);
            if (p1 == 2) screen.ClearRectangle(window.left, row, window.right, row);
            break;
        }
        case 'L':
            // Unlike the cursor moves, a zero count does nothing here, and the count is capped at
            // the window height.
            for (int i = 0; i < p1 && i < height; ++i) screen.InsertLine();
            break;
        case 'M':
            for (int i = 0; i < p1 && i < height; ++i) screen.DeleteLine();
            break;
        case 'm':
            SelectGraphicRendition(screen);
            break;
        case 'n':
            if (p1 == 6) {
                // The position is typed in as if the caller had sent it: row 12, column 40 gives
                // ESC[12;40R, cut to 15 bytes.
                std::string reply = "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "R";
                keyboard.PushKeys(std::string_view(reply).substr(0, 15));
            }
            break;
        case 's':
            // Only one position is kept; before any save, restore goes to column 1, row 1.
            savedColumn_ = x;
            savedRow_ = y;
            break;
        case 'u':
            screen.GotoXY(savedColumn_, savedRow_);
            break;
        case 'h':
        case 'l':
            // The PC switched to a 40- or 80-column text mode, which blanks the display; here the
            // screen keeps its 80 columns and the window is cleared.
            if (p1 >= 0 && p1 <= 3) screen.ClearScreen();
            break;
        case '@':
        case 'P':
        case 'R':
        case 'p':
            break;
        default:
            // A control character ends the sequence and acts; anything else is shown.
            WriteOrdinary(final, screen);
            break;
    }
}

void LocalAnsiInterpreter::SelectGraphicRendition(TextScreen& screen) {
    // Each collected parameter is applied in order, so ESC[1;31m sets bright and then the
    // foreground, and ESC[m (one zero parameter) resets.
    for (int i = 0; i <= parameterIndex_; ++i) {
        int value = parameters_[i];
        std::uint8_t attribute = screen.TextAttr();
        // While reverse is on, the screen holds the swapped attribute. It is swapped back so that
        // each code changes the logical colours, then swapped again before it is stored.
        if (reverse_) attribute = Exchanged(attribute);
        if (value == 0) {
            attribute = 7;
            reverse_ = false;
        } else if (value == 1) {
            attribute |= 0x08;
        } else if (value == 2 || value == 22) {
            attribute &= static_cast<std::uint8_t>(~0x08);
        } else if (value == 4) {
            attribute = static_cast<std::uint8_t>((attribute & 0xF8) | 1);
        } else if (value == 5) {
            attribute |= 0x80;
        } else if (value == 7) {
            reverse_ = true;
        } else if (value == 25) {
            attribute &= static_cast<std::uint8_t>(~0x80);
        } else if (value == 27) {
            reverse_ = false;
        } else if (value >= 30 && value <= 37) {
            // A foreground colour keeps the intensity bit; a background colour keeps blink and the
            // whole foreground.
            attribute = static_cast<std::uint8_t>((attribute & 0xF8) | PcColorOf(value - 30));
        } else if (value >= 40 && value <= 47) {
            attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (PcColorOf(value - 40) << 4));
        }
        if (reverse_) attribute = Exchanged(attribute);
        screen.SetTextAttr(attribute);
    }
}

void LocalAnsiInterpreter::WriteOrdinary(std::uint8_t character, TextScreen& screen) {
    switch (character) {
        case 7:
            screen.WriteChar(7);
            Delay(100);  // the PC sounded 500 Hz for 50 ms, then 50 ms of silence
            return;
        case 8:
            // Does nothing at column 1.
            if (screen.WhereX() > 1) screen.Write("\b \b");
            return;
        case 9:
            if (screen.WhereX() <= 70) {
                // Tab stops are 1, 9, 17 and so on. From column 10, (9/8+1)*8+1 = 17; from column
                // 70 the cursor goes to 73, and past column 70 it stays put.
                int next = ((screen.WhereX() - 1) / 8 + 1) * 8 + 1;
                screen.GotoXY(next, screen.WhereY());
            }
            return;
        default:
            screen.WriteChar(character);
            return;
    }
}

void RenderLocalAnsi(std::uint8_t character) {
    Door().LocalAnsi.Render(character, Console().Screen, Console().Keyboard);
}

}  // namespace dh3
