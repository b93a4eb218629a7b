#include "game/camps.h"

#include <cstdint>
#include <string>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/map_overlay.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "game/yes_no.h"
#include "platform/delay.h"
#include "platform/random.h"

namespace dh3 {
namespace {

constexpr std::int32_t kCampPrice = 200;
const std::string kCampRule(41, '=');

bool TerrainTakesCamp(std::uint8_t terrain) {
    return terrain != kSwamp && terrain != kRiver && terrain != kDirtRoad && terrain != kTown;
}

// A camp the square names but the camp file cannot supply.
bool InRuins(std::int32_t campNumber) {
    return campNumber > 0 && !CampExists(campNumber);
}

void Refuse(const std::string& message) {
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn(message);
}

void PutCurrentCellBack() {
    VisitState& visit = Visit();
    PutCell(visit.CurrentCell, visit.CurrentPlayer.XPosition, visit.CurrentPlayer.YPosition);
}

// The camp battle, one round after the other until one side is empty. Returns when the player has
// won; a player who loses is killed and the visit ends.
void StormCamp() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    CampRecord& camp = visit.Camp;
    const std::int32_t campNumber = visit.CurrentCell.CampNumber;
    Delay(500);
    DoorClearScreen();
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("You have " + std::to_string(player.Men) + " men.");
    DoorWriteLn("The camp has " + std::to_string(camp.CampMen) + " men.");
    DoorNewLine();
    DoorSetColor(11);
    DoorWrite("Fighing");
    Randomize();
    do {
        player.Men -= static_cast<std::int32_t>(Round(Random() * 2));
        camp.CampMen -= static_cast<std::int32_t>(Round(Random() * 2));
        DoorSetColor(12);
        DoorWrite(".");
        DoorSetColor(15);
        DoorWrite(".");
    } while (player.Men > 0 && camp.CampMen > 0);
    Delay(500);

    if (camp.CampMen <= 0) {
        // A battle that empties both sides in the same round goes to the attacker.
        if (player.Men <= 0) player.Men = 1;
        camp.CampMen = 0;
        DoorClearScreen();
        DoorSetColor(12);
        DoorWriteLn("Congratulations!  You won the battle!");
        DoorWriteLn("You now have " + std::to_string(player.Men) + " men left.");
        camp.CampOwner = static_cast<std::int16_t>(visit.PlayerNumber);
        WriteCamp(campNumber, camp);
        WritePlayer(player, visit.PlayerNumber);
        return;
    }

    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Ouch!  You lost the battle!");
    DoorNewLine();
    player.News1 = "You killed yourself trying to destroy a camp!";
    player.Killed = true;
    WriteCamp(campNumber, camp);
    WritePlayer(player, visit.PlayerNumber);
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS,  Please Wait!");
    PutCurrentCellBack();
    SaveMap();
    ReleaseMapStore();
    EndVisit(EndReason::kKilled);
}

void ShowCampStatus() {
    const CampRecord& camp = Visit().Camp;
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Camp Status");
    DoorSetColor(15);
    DoorWriteLn(kCampRule);
    DoorSetColor(11);
    DoorWriteLn("Camp Percent Production: 3%");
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
void LeaveMen() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    CampRecord& camp = visit.Camp;
    DoorSetColor(15);
    DoorWriteLn("Leave Men In Camp");
    DoorNewLine();
    DoorSetColor(11);
    const std::int64_t available = std::int64_t{player.Men} + camp.CampMen;
    DoorWriteLn("You have " + std::to_string(available) + " men available.");
    DoorWrite("How many do you wish to leave in the camp? ");
    const std::int32_t leave = ParseDigits(DoorReadLine());
    if (leave > available) {
        DoorNewLine();
        DoorSetColor(12);
        DoorWriteLn("Sorry, you don't have that many men.");
        return;
    }
    camp.CampMen = leave;
    player.Men = static_cast<std::int32_t>(available - leave);
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("Done.");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("You now have " + std::to_string(player.Men) + " with you.");
    WriteCamp(visit.CurrentCell.CampNumber, camp);
    WritePlayer(player, visit.PlayerNumber);
}

void CampMenu() {
    for (;;) {
        ShowCampStatus();
        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'L') {
            LeaveMen();
        } else if (key == 'X') {
            DoorSetColor(15);
            DoorWriteLn("Exit Camp");
            return;
        }
    }
}

}  // namespace

void BuildCamp() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    MapCell& cell = visit.CurrentCell;
    if (!TerrainTakesCamp(cell.Terrain)) {
        Refuse("Sorry, you can't build a camp on this terrain.");
        return;
    }
    if (cell.CampNumber != 0 && !InRuins(cell.CampNumber)) {
        Refuse("Sorry, but there is already a camp here.");
        return;
    }
    if (player.Gold < kCampPrice) {
        Refuse("You must have 200 gold pieces to build a camp.");
        return;
    }
    DoorNewLine();
    DoorSetColor(15);
    DoorWrite("Would you like to build a camp for 200 gold (y/n): ");
    if (!ReadYesNo()) return;
    // Counting creates the camp file for the first camp of a game. The number itself is counted
    // again when the camp is written: another node may build one while the caller types the name.
    NextCampNumber();
    DoorNewLine();
    DoorSetColor(11);
    DoorWrite("What would you like to name this camp: ");
    const std::string name = DoorReadField(32, true);
    if (name.empty()) return;

    CampRecord camp;
    camp.CampName = name;
    camp.ProductionPercent = 3;
    camp.CampMen = 0;
    camp.OwnerName = ProperCase(player.Alias.Text());
    camp.CampOwner = static_cast<std::int16_t>(visit.PlayerNumber);
    cell.CampNumber = AppendCamp(camp);
    PutCurrentCellBack();
    player.Gold -= kCampPrice;
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Camp (" + name + ") Created!");
}

void EnterCamp() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    CampRecord& camp = visit.Camp;
    const std::int32_t campNumber = visit.CurrentCell.CampNumber;
    if (campNumber <= 0) {
        Refuse("Sorry, there isn't a camp here.");
        return;
    }
    if (InRuins(campNumber) || ReadCamp(campNumber, camp) != 0) {
        Refuse("Sorry, this camp lies in ruins.");
        return;
    }
    if (camp.CampOwner != visit.PlayerNumber) {
        DoorNewLine();
        DoorSetColor(11);
        DoorWriteLn("You don't own this camp!  There are " + std::to_string(camp.CampMen) + " men in it.");
        DoorWrite("Would you still like to try and enter it (y/n): ");
        if (!ReadYesNo()) {
            DoorNewLine();
            return;
        }
        StormCamp();
    }
    CampMenu();
    camp.OwnerName = ProperCase(player.Alias.Text());
    WriteCamp(campNumber, camp);
}

void ViewCamps() {
    VisitState& visit = Visit();
    PutCurrentCellBack();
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
