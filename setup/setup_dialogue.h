#pragma once
// The setup dialogue: how many lines the BBS has, the names and (as root) the BBS's user for every
// node at once, then for every node its questions, the summary on which any answer can be changed,
// and the node's files. Every answer starts from the configurations already in the directory.

#include <optional>

#include "platform/dialog_window.h"
#include "setup/game_owner.h"

namespace dh3 {

struct DialogueStart {
    int Players = 0;        // the game's players, told on the first screen
    bool AskOwner = false;  // ask which user the BBS runs its doors as (dh3init runs as root)
};

// Asks everything and writes DH3<node>.CFG, DH3<node>.BAT and DH3<node>.sh for every node; returns
// the user the sysop named for the game's files, if any.
std::optional<GameOwner> RunSetupDialogue(const DialogueStart& start = {});

// Escape in a question: the window closes, rows 1 to 23 are cleared and the program ends with
// "Escape Pressed, DH3_INIT: Aborted!" (exit code 0). Nodes already finished keep their files.
[[noreturn]] void AbortOnEscape(DialogWindow* active);
// A window that could not be opened: the program ends with the out-of-memory message (exit code 0).
[[noreturn]] void AbortOutOfMemory(DialogWindow* active);

// Clears screen rows 1 to 23 (the dialogue's part of the screen) and puts the cursor at the top.
void ClearSetupRows();

}  // namespace dh3
