#include "game/main_menu.h"

#include <functional>
#include <string>

#include "common/map_store.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/blocked_trail.h"
#include "game/camps.h"
#include "game/gunfight.h"
#include "game/map_travel.h"
#include "game/own_player.h"
#include "game/player_status.h"
#include "game/rankings.h"
#include "game/screen_helpers.h"
#include "game/square_commands.h"
#include "game/town.h"
#include "game/visit_state.h"
#include "game/zoom_look.h"
#include "platform/delay.h"

namespace dh3 {
namespace {

void CryForHelp() {
    DoorClearScreen();
    DoorSetColor(15);
    DoorWrite("HELP!! ");
    Delay(1500);
    DoorWrite("HELP!! ");
    Delay(1500);
    DoorWrite("HELP!!");
    Delay(3000);
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("Nobody responds.");
    DoorNewLine();
}

void Instructions() {
    DoorClearScreen();
    DoorShowFile("DH3USER.DOC");
    DoorNewLine();
    PressAnyKey();
}

struct Command {
    char key;
    const char* name;
    void (*run)();
};

// The commands of the menu: the key, the name echoed after it, and what it runs.
const Command kCommands[] = {
    {'?', "Help", ShowMainScreen},
    {'A', "Attack", Attack},
    {'B', "Build Camp", BuildCamp},
    {'C', "Pray To God", Pray},
    {'D', "Display Map", DisplayMap},
    {'E', "Enter A Camp", EnterCamp},
    {'G', "Get Gold", GetGold},
    {'I', "Instructions", Instructions},
    {'L', "Zoom Look", ZoomLook},
    {'M', "Move On Map", MoveOnMap},
    {'P', "Put on Guard", PutOnGuard},
    {'Q', "Quit", QuitGame},
    {'R', "Rank Players", RankPlayers},
    {'S', "Search For Your Men", SearchMen},
    {'V', "View All Your Camps", ViewCamps},
    {'Y', "Your Stats", YourStats},
};

void EchoCommand(const Command& command) {
    DoorSetColor(15);
    DoorWrite(std::string(1, command.key));
    DoorSetColor(12);
    DoorWrite("=");
    DoorSetColor(15);
    // Rank Players and Search For Your Men go on on the same line.
    if (command.key == 'R' || command.key == 'S') {
        DoorWrite(command.name);
    } else {
        DoorWriteLn(command.name);
    }
    Delay(500);
}

// A command and the travel it may lead to (a player who leaves the town travels on). A command
// given up for a record that stays locked leaves nothing of it behind, a travel it asked for either.
void RunCommand(const std::function<void()>& command) {
    if (!RunUnlessBlocked([&command] {
            command();
            if (TakeTravelFromTown()) MoveOnMap();
        })) {
        TakeTravelFromTown();
    }
}

}  // namespace

void ShowMainScreen() {
    ShowScreenFile("MAIN.ANS", 'C');
    DoorGotoXY(1, 14);
}

void QuitGame() {
    {
        OwnPlayer player;
        player->LastDateOn = DateText();
        player.Write();
    }
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS, Please Wait!");
    ReleaseMapStore();
    EndVisit(EndReason::kQuit);
}

void MainMenu() {
    VisitState& visit = Visit();
    RunCommand([&visit] {
        if (visit.CurrentCell.Terrain == kTown) ZoomLook();
    });
    ShowMainScreen();
    for (;;) {
        DoorNewLine();
        DoorSetColor(12);
        DoorWriteLn("You have (" + std::to_string(visit.CurrentPlayer.Turns) + ") turns left.");
        DoorSetColor(15);
        DoorWrite("\x16\x16 (?=Help) \x16\x16 ");
        DoorSetColor(11);
        DoorWrite("> ");
        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'H') {
            CryForHelp();
            continue;
        }
        for (const Command& command : kCommands) {
            if (command.key != key) continue;
            EchoCommand(command);
            RunCommand([&command] {
                // Other nodes may have changed the caller and his square since the last command.
                RefreshVisit();
                if (command.run != nullptr) command.run();
            });
        }
    }
}

}  // namespace dh3
