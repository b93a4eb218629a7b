#pragma once
// The setup dialogue: how many lines the BBS has, then for every node the questions in their
// windows, the summary on which any answer can be changed, and the node's files.

#include "platform/dialog_window.h"

namespace dh3 {

// Asks everything and writes DH3<node>.CFG, DH3<node>.BAT and DH3<node>.sh for every node.
void RunSetupDialogue();

// Escape in a question: the window closes, rows 1 to 23 are cleared and the program ends with
// "Escape Pressed, DH3_INIT: Aborted!" (exit code 0). Nodes already finished keep their files.
[[noreturn]] void AbortOnEscape(DialogWindow* active);
// A window that could not be opened: the program ends with the out-of-memory message (exit code 0).
[[noreturn]] void AbortOutOfMemory(DialogWindow* active);

// Clears screen rows 1 to 23 (the dialogue's part of the screen) and puts the cursor at the top.
void ClearSetupRows();

}  // namespace dh3
