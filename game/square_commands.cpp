#include "game/square_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/map_store.h"
#include "common/player_file.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/map_overlay.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "platform/random.h"

namespace dh3 {
namespace {

void Refuse(const char* message) {
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn(message);
}

}  // namespace

void PutOnGuard() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    MapCell& cell = visit.CurrentCell;
    if (cell.Terrain == kDirtRoad) {
        Refuse("You're not allowed to leave men guarding roads.");
        return;
    }
    if (cell.GuardOwner != 0 && cell.GuardOwner != visit.PlayerNumber) {
        Refuse("Sorry, there are already men guarding this area.");
        return;
    }
    // The band and whatever men stand here (own guards, or mercenaries who then join) are one pool.
    const std::int64_t pool = static_cast<std::int64_t>(player.Men) + cell.GuardMen;
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("You have " + std::to_string(pool) + " to put on guard.");
    DoorSetColor(12);
    DoorWrite("How many men do you wish to leave here? ");
    const std::int32_t guards = ParseDigits(DoorReadLine());
    if (guards > pool) {
        Refuse("Sorry, but you don't have that many men!");
        return;
    }
    cell.GuardMen = guards;
    player.Men = static_cast<std::int32_t>(pool - guards);
    cell.GuardOwner = guards == 0 ? std::int16_t{0} : static_cast<std::int16_t>(visit.PlayerNumber);
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Done.");
    DoorNewLine();
    DoorSetColor(14);
    DoorWriteLn("You now have " + std::to_string(player.Men) + " with you, and " +
                std::to_string(cell.GuardMen));
    DoorWriteLn("are on guard.");
    PutCell(cell, player.XPosition, player.YPosition);
    WritePlayer(player, visit.PlayerNumber);
}

void GetGold() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    MapCell& cell = visit.CurrentCell;
    if (cell.AreaGold <= 0) {
        Refuse("There isn't any gold here to take!");
        return;
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("You take " + std::to_string(cell.AreaGold) + " gold pieces from this area.");
    player.Gold += cell.AreaGold;
    cell.AreaGold = 0;
    PutCell(cell, player.XPosition, player.YPosition);
}

void SearchMen() {
    VisitState& visit = Visit();
    const PlayerRecord& player = visit.CurrentPlayer;
    PutCell(visit.CurrentCell, player.XPosition, player.YPosition);
    DoorClearScreen();
    const int owner = visit.PlayerNumber;
    DrawMapOverlay([owner](const MapCell& square) -> std::optional<OverlayMark> {
        if (square.GuardMen > 0 && square.GuardOwner == owner) return kOwnSquareMark;
        // Flat land, a blank elsewhere, is drawn as a black "^" here.
        if (square.Terrain == kFlatLand) return OverlayMark{'^', 0};
        return std::nullopt;
    });
    DoorSetColor(15);
    DoorWrite("You have men where the ");
    DoorSetColor(kOwnSquareMark.color);
    DoorWrite(std::string(1, static_cast<char>(kOwnSquareMark.character)));
    DoorSetColor(15);
    DoorWrite("'s are at.");
    DoorReadKey();
    DoorNewLine();
}

void Pray() {
    PlayerRecord& player = Visit().CurrentPlayer;
    if (player.Turns <= 0) {
        Refuse("You must have a turn to pray to God!");
        return;
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("You give your blessings to God.");
    DoorNewLine();
    if (Round(Random() * 100) <= 10) {
        const auto gift = static_cast<std::int32_t>(Round(Random() * 25));
        player.Gold += gift;
        DoorSetColor(12);
        DoorWriteLn("God gives you good luck, and " + std::to_string(gift) + " gold pieces.");
    }
    DoorNewLine();
    player.Turns = static_cast<std::int16_t>(player.Turns - 1);
}

}  // namespace dh3
