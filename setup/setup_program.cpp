#include "setup/setup_program.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "common/map_store.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "setup/game_data_init.h"
#include "setup/game_owner.h"
#include "setup/installed_data.h"
#include "setup/new_game.h"
#include "setup/setup_commands.h"
#include "setup/setup_dialogue.h"
#include "setup/setup_questions.h"

namespace dh3 {
namespace {

// The game directory becomes the owner's; a failure ends the program with exit code 1.
void GiveToOwner(const std::optional<GameOwner>& owner) {
    if (!owner) return;
    const std::string failure = ApplyGameOwner(*owner, std::filesystem::current_path());
    if (failure.empty()) return;
    LocalWrite("DH3_INIT: " + failure + "\r\n");
    EndProgram(1);
}

void ShowSettingsSaved(int players) {
    ClearSetupRows();
    LocalWrite("Settings Saved. The game and its " + PlayersText(players) + " are kept as they were.\r\n");
}

}  // namespace

void ShowLoading() {
    Console().Screen.ClearScreen();
    LocalWrite("DH3 Easy Intall Program v2.0, Loading Module..\r\n");
    Delay(1000);
}

void RunSetupSteps(bool askOwner) {
    InitMapStore();
    ShowLoading();
    const int players = PlayerCount();
    const std::optional<GameOwner> owner = RunSetupDialogue(DialogueStart{players, askOwner});
    // A game directory made after `make install` gets the game's own files it lacks.
    if (auto installed = InstalledDataFolder()) CopyMissingGameFiles(*installed);
    // The settings are the owner's at once, whatever becomes of the fresh game.
    GiveToOwner(owner);
    if (players > 0 && !AskFreshGame(players)) {
        ShowSettingsSaved(players);
    } else {
        InitialiseGameData();
        GiveToOwner(owner);
    }
    ReleaseMapStore();
}

int RunSetupProgram() {
    AttachLocalTerminal();
    SetBeforeWaitHook(PresentConsole);
    RunSetupSteps(::geteuid() == 0);
    return 0;
}

}  // namespace dh3
