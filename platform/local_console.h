#pragma once
// The sysop's side of every program: the virtual screen, the local keyboard and, when the program
// runs in a terminal, the presenter that shows the screen there.

#include <memory>
#include <string_view>

#include "platform/local_keyboard.h"
#include "platform/terminal_presenter.h"
#include "platform/text_screen.h"

namespace dh3 {

// Another place that shows the local screen: the sysop's monitor of a remote visit.
class ScreenMirror {
  public:
    virtual ~ScreenMirror() = default;
    virtual void Present(const TextScreen& screen) = 0;
    virtual void Beep() = 0;
};

struct LocalConsole {
    TextScreen Screen;
    LocalKeyboard Keyboard;
    std::unique_ptr<TerminalPresenter> Presenter;  // null when no terminal shows the screen
    ScreenMirror* Mirror = nullptr;                // not owned; null when none
};

LocalConsole& Console();
// A fresh console: a blank 25-row screen, no keys, no terminal (for tests).
void ResetConsole();

// Shows the local screen on the terminal and the mirror, if there are.
void PresentConsole();

// Shows the local screen on the process's terminal from now on and reads the sysop's keys from
// standard input. Without a terminal the screen stays virtual.
void AttachLocalTerminal();
// Takes the sysop's keys from standard input (a terminal or a script).
void AttachStandardInputKeyboard();
// Restores the terminal and tells the sysop if it was too small.
void DetachLocalTerminal();

// Text for the local screen that is also the program's output: without a terminal to show the
// screen it goes to standard output as well (in UTF-8).
void LocalWrite(std::string_view text);

// The rows the local display has in its 43/50-line mode: 50 where the terminal has room (or there
// is no terminal), 43 where it has 43, else the 25 it had.
int LocalDisplayRowsFor43Line();

// A line for the local screen alone (errors, refusals): written at the cursor with a line end, and
// also to standard error when no terminal shows the screen, so the sysop can read why a door ended.
void LocalNotice(std::string_view line);

}  // namespace dh3
