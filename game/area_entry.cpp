#include "game/area_entry.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/locked_records.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/battle.h"
#include "game/encounters.h"
#include "game/map_travel.h"
#include "game/own_player.h"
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
    // Men of an owner the player file does not hold (a damaged map) fight as mercenaries do.
    if (PlayerExists(cell.GuardOwner) && ReadPlayer(visit.OtherPlayer, cell.GuardOwner) == 0) {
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

// The fight with the square's guards, fought on the records as they are now and written before
// anything of it is shown: the player's side is hit first each round, so a round that empties both
// sides is the player's defeat; a defeat leaves at least one guard.
struct GuardBattle {
    std::vector<BattleRound> rounds;
    bool won = false;
    std::int32_t menLeft = 0;
};

GuardBattle FightGuards() {
    VisitState& visit = Visit();
    GuardBattle battle;
    OwnPlayer player;
    LockedSquare square(player->XPosition, player->YPosition);
    battle.rounds = FightBattle(player->Men, square->GuardMen);
    battle.won = player->Men > 0;
    if (battle.won) {
        square->GuardMen = 0;
        square->GuardOwner = 0;
    } else {
        if (square->GuardMen <= 0) square->GuardMen = 1;
        player->Killed = true;
    }
    player.Write();
    square.Write();
    battle.menLeft = player->Men;
    visit.CurrentCell = square.Value();
    return battle;
}

void ShowFight(const GuardBattle& battle) {
    DoorClearScreen();
    DoorSetColor(12);
    DoorWrite("Fighting");
    for (const BattleRound& round : battle.rounds) {
        DoorSetColor(11);
        WriteDots(round.firstLoss);
        DoorSetColor(9);
        WriteDots(round.secondLoss);
    }
    Delay(500);
}

[[noreturn]] void DieInTheFight() {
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
    ReleaseMapStore();
    EndVisit(EndReason::kKilled);
}

void WinTheFight(const GuardBattle& battle) {
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("You win the fight and destroy the army!");
    DoorWriteLn("You have " + std::to_string(battle.menLeft) + " men left.");
    DoorNewLine();
    PressAnyKey();
    ShowMapScreen();
}

// Back to the square of before the step. That square is only fetched: it plays no hazard, no
// encounter and no guards.
void RunAway() {
    VisitState& visit = Visit();
    {
        OwnPlayer player;
        player->XPosition = static_cast<std::int16_t>(visit.PreviousRow);
        player->YPosition = static_cast<std::int16_t>(visit.PreviousColumn);
        player.Write();
    }
    RefreshCurrentCell();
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
    const GuardBattle battle = FightGuards();
    ShowFight(battle);
    if (!battle.won) DieInTheFight();
    WinTheFight(battle);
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
