/*
 * Describes the player's square. A town opens the town itself, and other terrains show their
 * picture file. Lines then tell of the camp, any guards, the gold lying there and the last cowboy,
 * and WhoIsHere lists other living players at the same position. Both functions read players into
 * the visit's OtherPlayer, so the guard owner's name is written before the scan overwrites it.
 */
#include "game/zoom_look.h"

#include <string>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_output.h"
#include "game/screen_helpers.h"
#include "game/town.h"
#include "game/visit_state.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {

// A picture file and the letter ShowScreenFile is given with it; a null file means the terrain
// shows no picture.
struct TerrainScreen {
    const char* file;
    char codeLetter;
};
// By terrain code; Flat Land has no picture and a town shows the town.
constexpr TerrainScreen kTerrainScreens[kTerrainCount] = {
    {"SWAMP.ANS", 'G'}, {"DESERT.ANS", 'R'}, {"RIVER.ANS", 'K'}, {"FOREST.ANS", 'E'},
    {"MOUNT.ANS", 'I'}, {nullptr, 0},        {"ROAD.ANS", 'J'},  {"GRAVE.ANS", 'L'},
    {"GRASS.ANS", 'M'}, {"BRUSH.ANS", 'H'},  {nullptr, 0}};

}  // namespace

void ZoomLook() {
    VisitState& visit = Visit();
    const MapCell& cell = visit.CurrentCell;
    DoorClearScreen();
    if (cell.Terrain == kTown) {
        VisitTown();
        // The travel that follows ends in a zoom look of its own, which tells about the square.
        if (visit.LeftTownToTravel) return;
    } else if (cell.Terrain < kTerrainCount && kTerrainScreens[cell.Terrain].file != nullptr) {
        ShowScreenFile(kTerrainScreens[cell.Terrain].file, kTerrainScreens[cell.Terrain].codeLetter);
    }
    DoorGotoXY(3, 15);
    DoorSetColor(9);
    // A camp number whose record CampExists cannot find is shown as ruins rather than read.
    if (cell.CampNumber > 0 && CampExists(cell.CampNumber)) {
        ReadCamp(cell.CampNumber, visit.Camp);
        DoorWriteLn(" Camp (" + ProperCase(visit.Camp.CampName.Text()) + ") is here.");
    } else if (cell.CampNumber > 0) {
        DoorWriteLn(" The ruins of a camp are here.");  // the camp file cannot supply it
    } else {
        DoorWriteLn(" There isn't a camp here.");
    }
    if (cell.GuardMen > 0) {
        // Only a zero result from ReadPlayer counts as a good read; an owner who is gone or
        // unreadable turns the guards into mercenaries.
        if (PlayerExists(cell.GuardOwner) && ReadPlayer(visit.OtherPlayer, cell.GuardOwner) == 0) {
            DoorWrite("   There are " + std::to_string(cell.GuardMen));
            DoorWriteLn(" men here, belonging to " + visit.OtherPlayer.Alias.Text());
        } else {
            DoorWriteLn("   There are " + std::to_string(cell.GuardMen) + " killer mercinaries here.");
        }
    }
    if (cell.AreaGold == 1) {
        DoorWriteLn("   There is 1 piece of gold in this area.");
    } else if (cell.AreaGold > 1) {
        DoorWriteLn("   There are " + std::to_string(cell.AreaGold) + " pieces of gold in this area.");
    }
    DoorWriteLn("   Last cowboy in town was " + ProperCase(cell.LastCowboy.Text()) + ".");
    WhoIsHere();
}

void WhoIsHere() {
    VisitState& visit = Visit();
    const PlayerRecord& player = visit.CurrentPlayer;
    PlayerFileScan scan;
    // A player file that cannot be opened ends the visit, after the map store is released.
    if (scan.Open() != 0) {
        Console().Screen.ClearScreen();
        LocalNotice("\x16\x16 Unable To Access DH3USER.DAT \x16\x16 Aborting!");
        ReleaseMapStore();
        EndVisit(EndReason::kError);
    }
    while (scan.Next(visit.OtherPlayer)) {
        const PlayerRecord& other = visit.OtherPlayer;
        // Skips the caller's own record by number, players on other squares and the killed.
        if (scan.Number() == visit.PlayerNumber || other.XPosition != player.XPosition ||
            other.YPosition != player.YPosition || other.Killed) {
            continue;
        }
        DoorSetColor(11);
        DoorWriteLn("   " + ProperCase(other.Alias.Text()) + " is in this area, with " +
                    std::to_string(other.Men) + " men.");
    }
    scan.Close();
}

}  // namespace dh3
