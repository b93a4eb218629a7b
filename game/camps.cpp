#include "game/camps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/camp_file.h"
#include "common/game_numbers.h"
#include "common/locked_records.h"
#include "common/map_store.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/battle.h"
#include "game/map_overlay.h"
#include "game/men_pool.h"
#include "game/own_player.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "game/yes_no.h"
#include "platform/delay.h"
#include "platform/random.h"

namespace dh3 {
namespace {

const std::string kCampRule(41, '=');

bool TerrainTakesCamp(std::uint8_t terrain) {
    return terrain != kSwamp && terrain != kRiver && terrain != kDirtRoad && terrain != kTown;
}

// A camp the square names but the camp file cannot supply.
bool InRuins(std::int32_t campNumber) {
    return campNumber > 0 && !CampExists(campNumber);
}

bool HasCamp(const MapCell& square) {
    return square.CampNumber != 0 && !InRuins(square.CampNumber);
}

void Refuse(const std::string& message) {
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn(message);
}

std::string CampPriceText() {
    return std::to_string(kCampPrice) + " gold";
}

void RefuseTheOwner(const CampRecord& camp) {
    DoorNewLine();
    DoorSetColor(11);
    DoorWriteLn("You don't own this camp!  There are " + std::to_string(camp.CampMen) + " men in it.");
}

// The storm of a camp, fought on the records as they are now and written before anything of it is
// shown: the player is hit first each round, and a round that empties both sides goes to him.
struct CampBattle {
    std::int32_t playerMen = 0;  // before the battle
    std::int32_t campMen = 0;
    std::vector<BattleRound> rounds;
    bool won = false;
    std::int32_t menLeft = 0;
};

CampBattle FightForCamp(std::int32_t campNumber) {
    VisitState& visit = Visit();
    CampBattle battle;
    OwnPlayer player;
    LockedCamp camp(campNumber);
    battle.playerMen = player->Men;
    battle.campMen = camp->CampMen;
    Randomize();
    battle.rounds = FightBattle(player->Men, camp->CampMen);
    battle.won = camp->CampMen <= 0;
    if (battle.won) {
        if (player->Men <= 0) player->Men = 1;
        camp->CampMen = 0;
        camp->CampOwner = static_cast<std::int16_t>(visit.PlayerNumber);
    } else {
        player->News1 = "You killed yourself trying to destroy a camp!";
        player->Killed = true;
    }
    // The player's losses first: a stop between the writes can only keep the camp from him.
    player.Write();
    camp.Write();
    battle.menLeft = player->Men;
    return battle;
}

// The camp battle. Returns when the player has won; a player who loses is killed and the visit
// ends.
void StormCamp(std::int32_t campNumber) {
    const CampBattle battle = FightForCamp(campNumber);
    Delay(500);
    DoorClearScreen();
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("You have " + std::to_string(battle.playerMen) + " men.");
    DoorWriteLn("The camp has " + std::to_string(battle.campMen) + " men.");
    DoorNewLine();
    DoorSetColor(11);
    DoorWrite("Fighing");
    for (std::size_t round = 0; round < battle.rounds.size(); ++round) {
        DoorSetColor(12);
        DoorWrite(".");
        DoorSetColor(15);
        DoorWrite(".");
    }
    Delay(500);

    if (battle.won) {
        DoorClearScreen();
        DoorSetColor(12);
        DoorWriteLn("Congratulations!  You won the battle!");
        DoorWriteLn("You now have " + std::to_string(battle.menLeft) + " men left.");
        return;
    }
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Ouch!  You lost the battle!");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS,  Please Wait!");
    ReleaseMapStore();
    EndVisit(EndReason::kKilled);
}

void ShowCampStatus(const CampRecord& camp) {
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Camp Status");
    DoorSetColor(15);
    DoorWriteLn(kCampRule);
    DoorSetColor(11);
    DoorWriteLn("Camp Percent Production: " + std::to_string(kCampGrowthPercent) + "%");
    DoorWriteLn("Men In Camp            : " + std::to_string(camp.CampMen));
    DoorSetColor(15);
    DoorWriteLn(kCampRule);
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("[L] Leave Men In Camp");
    DoorWriteLn("[X] Exit Camp");
    DoorNewLine();
    DoorSetColor(9);
    DoorWrite("> ");
}

// The men of the player and the camp are pooled, and the camp keeps exactly the number asked for,
// so asking for fewer than the camp holds takes men out of it.
void LeaveMen(std::int32_t campNumber, const CampRecord& shown) {
    VisitState& visit = Visit();
    DoorSetColor(15);
    DoorWriteLn("Leave Men In Camp");
    DoorNewLine();
    DoorSetColor(11);
    DoorWriteLn("You have " + std::to_string(PoolOf(visit.CurrentPlayer.Men, shown.CampMen)) +
                " men available.");
    DoorWrite("How many do you wish to leave in the camp? ");
    const std::int32_t leave = ParseDigits(DoorReadLine());
    std::optional<PoolSplit> split;
    {
        // The camp as it is now: it may have been stormed, or have grown, while the caller typed.
        OwnPlayer player;
        LockedCamp camp(campNumber);
        if (camp->CampOwner != visit.PlayerNumber) return;  // the menu tells it
        split = SplitPool(player->Men, camp->CampMen, leave);
        if (split) {
            // Whoever gives men is written first: a stop between the writes loses men, never makes them.
            const bool bandGives = split->band < player->Men;
            player->Men = split->band;
            camp->CampMen = split->held;
            if (bandGives) player.Write();
            camp.Write();
            if (!bandGives) player.Write();
        }
    }
    if (!split) {
        DoorNewLine();
        DoorSetColor(12);
        DoorWriteLn("Sorry, you don't have that many men.");
        return;
    }
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("Done.");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("You now have " + std::to_string(split->band) + " with you.");
}

// The camp menu, each time with the camp as it is now; a camp stormed by someone else meanwhile
// closes it.
void CampMenu(std::int32_t campNumber) {
    for (;;) {
        CampRecord camp;
        ReadCamp(campNumber, camp);
        if (camp.CampOwner != Visit().PlayerNumber) {
            RefuseTheOwner(camp);
            return;
        }
        ShowCampStatus(camp);
        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'L') {
            LeaveMen(campNumber, camp);
        } else if (key == 'X') {
            DoorSetColor(15);
            DoorWriteLn("Exit Camp");
            return;
        }
    }
}

// The building on the square and with the purse as they are now (someone may have built here while
// the caller typed the name): paid first, then the camp, then the square that names it, so a stop
// between the writes can only cost the camp, never give one away. A refusal's text, or nothing.
std::string PayAndBuild(const std::string& name) {
    VisitState& visit = Visit();
    OwnPlayer player;
    LockedSquare square(player->XPosition, player->YPosition);
    visit.CurrentCell = square.Value();
    if (HasCamp(*square)) return "Sorry, but there is already a camp here.";
    if (player->Gold < kCampPrice) return "You must have " + CampPriceText() + " pieces to build a camp.";
    // The camp file is locked before anything is paid: a lock not granted costs nothing.
    NewCamp added;
    player->Gold -= kCampPrice;
    player.Write();
    CampRecord camp;
    camp.CampName = name;
    camp.ProductionPercent = kCampGrowthPercent;
    camp.CampMen = 0;
    camp.OwnerName = ProperCase(player->Alias.Text());
    camp.CampOwner = static_cast<std::int16_t>(visit.PlayerNumber);
    added.Add(camp);
    square->CampNumber = added.Number();
    square.Write();
    visit.CurrentCell = square.Value();
    return "";
}

}  // namespace

void BuildCamp() {
    VisitState& visit = Visit();
    const MapCell& cell = visit.CurrentCell;
    const std::string price = CampPriceText();
    if (!TerrainTakesCamp(cell.Terrain)) {
        Refuse("Sorry, you can't build a camp on this terrain.");
        return;
    }
    if (HasCamp(cell)) {
        Refuse("Sorry, but there is already a camp here.");
        return;
    }
    if (visit.CurrentPlayer.Gold < kCampPrice) {
        Refuse("You must have " + price + " pieces to build a camp.");
        return;
    }
    DoorNewLine();
    DoorSetColor(15);
    DoorWrite("Would you like to build a camp for " + price + " (y/n): ");
    if (!ReadYesNo()) return;
    // Counting creates the camp file for the first camp of a game. The number itself is counted
    // again when the camp is written: another node may build one while the caller types the name.
    NextCampNumber();
    DoorNewLine();
    DoorSetColor(11);
    DoorWrite("What would you like to name this camp: ");
    const std::string name = DoorReadField(32, true);
    if (name.empty()) return;

    const std::string refusal = PayAndBuild(name);
    if (!refusal.empty()) {
        Refuse(refusal);
        return;
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Camp (" + name + ") Created!");
}

void EnterCamp() {
    VisitState& visit = Visit();
    const std::int32_t campNumber = visit.CurrentCell.CampNumber;
    if (campNumber <= 0) {
        Refuse("Sorry, there isn't a camp here.");
        return;
    }
    CampRecord camp;
    if (InRuins(campNumber) || ReadCamp(campNumber, camp) != 0) {
        Refuse("Sorry, this camp lies in ruins.");
        return;
    }
    if (camp.CampOwner != visit.PlayerNumber) {
        RefuseTheOwner(camp);
        DoorWrite("Would you still like to try and enter it (y/n): ");
        if (!ReadYesNo()) {
            DoorNewLine();
            return;
        }
        StormCamp(campNumber);
    }
    CampMenu(campNumber);
    // The owner's name is written as the player leaves, unless the camp was taken from him meanwhile.
    LockedCamp left(campNumber);
    if (left->CampOwner == visit.PlayerNumber) {
        left->OwnerName = ProperCase(visit.CurrentPlayer.Alias.Text());
        left.Write();
    }
}

void ViewCamps() {
    VisitState& visit = Visit();
    DoorClearScreen();
    const int campCount = CampCount();
    DrawMapOverlay([&visit, campCount](const MapCell& square) -> std::optional<OverlayMark> {
        if (square.CampNumber <= 0 || square.CampNumber > campCount) return std::nullopt;
        if (ReadCamp(square.CampNumber, visit.Camp) != 0) return std::nullopt;
        if (visit.Camp.CampOwner != visit.PlayerNumber) return std::nullopt;
        return kOwnSquareMark;
    });
    DoorSetColor(15);
    DoorWrite("You have camps where the ");
    DoorSetColor(13);
    DoorWrite(std::string(1, static_cast<char>(kOwnSquareMark.character)));
    DoorSetColor(15);
    DoorWrite("'s are at.");
    DoorReadKey();
    DoorNewLine();
}

}  // namespace dh3
