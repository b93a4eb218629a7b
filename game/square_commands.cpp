#include "game/square_commands.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "common/locked_records.h"
#include "common/map_store.h"
#include "common/saturating.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/map_overlay.h"
#include "game/men_pool.h"
#include "game/own_player.h"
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

// Men of another player hold the square (mercenaries do not: they join whoever stands there).
bool GuardedByAnother(const MapCell& square) {
    return square.GuardOwner != 0 && square.GuardOwner != Visit().PlayerNumber;
}

// The guards left on the square as it is now (another node may have fought them while the caller
// typed): whoever gives men is written first, so a stop between the writes loses men, never makes
// them. Nothing when it is refused, with the refusal shown.
std::optional<PoolSplit> LeaveGuards(std::int32_t guards) {
    VisitState& visit = Visit();
    const char* refusal = nullptr;
    std::optional<PoolSplit> split;
    {
        OwnPlayer player;
        LockedSquare square(player->XPosition, player->YPosition);
        visit.CurrentCell = square.Value();
        if (GuardedByAnother(*square)) {
            refusal = "Sorry, there are already men guarding this area.";
        } else if (!(split = SplitPool(player->Men, square->GuardMen, guards))) {
            refusal = "Sorry, but you don't have that many men!";
        } else {
            const bool bandGives = split->band < player->Men;
            player->Men = split->band;
            square->GuardMen = split->held;
            square->GuardOwner =
                split->held == 0 ? std::int16_t{0} : static_cast<std::int16_t>(visit.PlayerNumber);
            if (bandGives) player.Write();
            square.Write();
            if (!bandGives) player.Write();
            visit.CurrentCell = square.Value();
        }
    }
    if (refusal != nullptr) Refuse(refusal);
    return split;
}

}  // namespace

void PutOnGuard() {
    VisitState& visit = Visit();
    const MapCell& cell = visit.CurrentCell;
    if (cell.Terrain == kDirtRoad) {
        Refuse("You're not allowed to leave men guarding roads.");
        return;
    }
    if (GuardedByAnother(cell)) {
        Refuse("Sorry, there are already men guarding this area.");
        return;
    }
    // The band and whatever men stand here (own guards, or mercenaries who then join) are one pool.
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("You have " + std::to_string(PoolOf(visit.CurrentPlayer.Men, cell.GuardMen)) +
                " to put on guard.");
    DoorSetColor(12);
    DoorWrite("How many men do you wish to leave here? ");
    const std::int32_t guards = ParseDigits(DoorReadLine());

    const std::optional<PoolSplit> split = LeaveGuards(guards);
    if (!split) return;
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Done.");
    DoorNewLine();
    DoorSetColor(14);
    DoorWriteLn("You now have " + std::to_string(split->band) + " with you, and " +
                std::to_string(split->held));
    DoorWriteLn("are on guard.");
}

void GetGold() {
    VisitState& visit = Visit();
    std::optional<std::int32_t> taken;
    {
        OwnPlayer player;
        LockedSquare square(player->XPosition, player->YPosition);
        if (square->AreaGold > 0) {
            // The purse holds at most 2147483647 pieces; what it cannot take stays on the square. The
            // square gives first: a stop between the writes loses the gold, never doubles it.
            taken =
                static_cast<std::int32_t>(std::min<std::int64_t>(square->AreaGold, RoomFor(player->Gold)));
            square->AreaGold -= *taken;
            square.Write();
            player->Gold = AddCapped(player->Gold, *taken);
            player.Write();
        }
        visit.CurrentCell = square.Value();
    }
    if (!taken) {
        Refuse("There isn't any gold here to take!");
        return;
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("You take " + std::to_string(*taken) + " gold pieces from this area.");
}

void SearchMen() {
    VisitState& visit = Visit();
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

PrayerOutcome PrayForGold(PlayerRecord& player, const RandomDraw& draw) {
    PrayerOutcome outcome;
    if (Round(draw() * 100) <= 10) {
        outcome.gift = static_cast<std::int32_t>(Round(draw() * 25));
        player.Gold = AddCapped(player.Gold, *outcome.gift);
    }
    player.Turns = AddCappedTurns(player.Turns, -1);
    return outcome;
}

void Pray() {
    std::optional<PrayerOutcome> outcome;
    {
        OwnPlayer player;
        if (player->Turns > 0) {
            outcome = PrayForGold(*player);
            player.Write();
        }
    }
    if (!outcome) {
        Refuse("You must have a turn to pray to God!");
        return;
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("You give your blessings to God.");
    DoorNewLine();
    if (outcome->gift) {
        DoorSetColor(12);
        DoorWriteLn("God gives you good luck, and " + std::to_string(*outcome->gift) + " gold pieces.");
    }
    DoorNewLine();
}

}  // namespace dh3
