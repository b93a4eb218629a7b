#include "setup/setup_program.h"

#include "common/map_store.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "setup/game_data_init.h"
#include "setup/installed_data.h"
#include "setup/setup_commands.h"
#include "setup/setup_dialogue.h"

namespace dh3 {

void ShowLoading() {
    Console().Screen.ClearScreen();
    LocalWrite("DH3 Easy Intall Program v2.0, Loading Module..\r\n");
    Delay(1000);
}

void RunSetupSteps() {
    InitMapStore();
    ShowLoading();
    RunSetupDialogue();
    // A game directory made after `make install` gets the game's own files it lacks.
    if (auto installed = InstalledDataFolder()) CopyMissingGameFiles(*installed);
    InitialiseGameData();
    ReleaseMapStore();
}

int RunSetupProgram() {
    AttachLocalTerminal();
    SetBeforeWaitHook(PresentConsole);
    RunSetupSteps();
    return 0;
}

}  // namespace dh3
