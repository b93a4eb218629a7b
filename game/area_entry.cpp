#include "game/area_entry.h"

#include <cstdint>
#include <string>

#include "common/map_store.h"
#include "common/player_file.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/encounters.h"
#include "game/map_travel.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "platform/delay.h"
#include "platform/random.h"

namespace dh3 {
namespace {

// The frequent chance of 1.5 %: Round(Random x 100) comes out 0 or 1.
bool RareChance() {
    return Round(Random() * 100) <= 1;
}

void WriteDots(int count) {
    DoorWrite(std::string(static_cast<std::size_t>(count), '.'));
}

// Keys upper-cased, without echo, until the caller attacks or runs.
char ReadAttackOrRun() {
    for (;;) {
        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'A' || key == 'R') return key;
    }
}

void ShowGuardsAndAsk() {
    VisitState& visit = Visit();
    const MapCell& cell = visit.CurrentCell;
    Delay(500);
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("There are men guarding this area.  Zooming up for a fight.");
    DoorSetColor(15);
    if (cell.GuardOwner > 0) {
        // When the player file cannot be opened, whoever the buffer held last is named.
        ReadPlayer(visit.OtherPlayer, cell.GuardOwner);
        DoorWriteLn("These men belong to " + ProperCase(visit.OtherPlayer.Alias.Text()) + ".");
    } else {
        DoorWriteLn("These men are killer mercinaries, hired by the Pioneers Of Destruction!");
    }
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("You have " + std::to_string(visit.CurrentPlayer.Men) + " men.");
    DoorWriteLn("They have " + std::to_string(cell.GuardMen) + " men.");
    DoorNewLine();
    DoorSetColor(14);
    DoorWriteLn("[A]ttack Until Death");
    DoorWriteLn("[R]un Away");
    DoorNewLine();
    DoorSetColor(11);
    DoorWrite("> ");
}

// Rounds of 0, 1 or 2 men lost on each side until one side is empty; the player's side is
// checked first, so a round that empties both is the player's defeat.
void FightToTheEnd() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    MapCell& cell = visit.CurrentCell;
    DoorClearScreen();
    DoorSetColor(12);
    DoorWrite("Fighting");
    do {
        const auto playerLoss = static_cast<int>(Round(Random() * 2));
        player.Men -= playerLoss;
        DoorSetColor(11);
        WriteDots(playerLoss);
        const auto guardLoss = static_cast<int>(Round(Random() * 2));
        cell.GuardMen -= guardLoss;
        DoorSetColor(9);
        WriteDots(guardLoss);
    } while (player.Men > 0 && cell.GuardMen > 0);
    Delay(500);
}

[[noreturn]] void DieInTheFight() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    MapCell& cell = visit.CurrentCell;
    // The square is never left unguarded by a fight the guards won.
    if (cell.GuardMen <= 0) cell.GuardMen = 1;
    PutCell(cell, player.XPosition, player.YPosition);
    player.Killed = true;
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("You lose the fight and die!");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Better luck next time.");
    DoorNewLine();
    PressAnyKey();
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS, Please Wait!");
    SaveMap();
    WritePlayer(player, visit.PlayerNumber);
    ReleaseMapStore();
    EndVisit(EndReason::kKilled);
}

void WinTheFight() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    MapCell& cell = visit.CurrentCell;
    cell.GuardMen = 0;
    cell.GuardOwner = 0;
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("You win the fight and destroy the army!");
    DoorWriteLn("You have " + std::to_string(player.Men) + " men left.");
    DoorNewLine();
    PressAnyKey();
    PutCell(cell, player.XPosition, player.YPosition);
    ShowMapScreen();
}

// Back to the square of before the step. That square is only fetched: it plays no hazard, no
// encounter and no guards.
void RunAway() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    PutCell(visit.CurrentCell, player.XPosition, player.YPosition);
    player.XPosition = static_cast<std::int16_t>(visit.PreviousRow);
    player.YPosition = static_cast<std::int16_t>(visit.PreviousColumn);
    GetCell(visit.CurrentCell, player.XPosition, player.YPosition);
    DoorSetColor(12);
    DoorWriteLn("You retreat into the area that you were in previously.");
    DoorNewLine();
    PressAnyKey();
    ShowMapScreen();
}

void GuardFight() {
    ShowGuardsAndAsk();
    if (ReadAttackOrRun() == 'R') {
        RunAway();
        return;
    }
    FightToTheEnd();
    if (Visit().CurrentPlayer.Men <= 0) DieInTheFight();
    WinTheFight();
}

}  // namespace

void EnterArea() {
    VisitState& visit = Visit();
    // Three independent chances, always drawn in this order; the stranger with maps walks the
    // roads only, so elsewhere his draw is not made at all.
    if (visit.CurrentCell.Terrain == kDirtRoad && RareChance()) MeetMapStranger();
    if (RareChance()) MeetWanderingMen();
    if (RareChance()) MeetArmedStranger();

    const MapCell& cell = visit.CurrentCell;
    if (cell.GuardOwner == visit.PlayerNumber || cell.GuardMen <= 0) return;
    GuardFight();
}

}  // namespace dh3
