#include "game/map_travel.h"

#include <string>

#include "common/map_store.h"
#include "common/saturating.h"
#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/area_entry.h"
#include "game/own_player.h"
#include "game/screen_helpers.h"
#include "game/terrain_hazard.h"
#include "game/town.h"
#include "game/visit_state.h"
#include "game/zoom_look.h"
#include "platform/delay.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {

// Terrain names for the travel screen, 13 characters each.
constexpr const char* kTerrainNames[kTerrainCount] = {
    "Swamp        ", "Desert       ", "River        ", "Forest       ", "Mountains    ", "Flat Land    ",
    "Dirt Road    ", "Grave Yard   ", "Grassland    ", "Brush        ", "Town         "};

// Reads the map character under the player from the local screen, unless the marker is there.
void SaveSquareUnderMarker() {
    VisitState& visit = Visit();
    const PlayerRecord& player = visit.CurrentPlayer;
    std::uint8_t character = Console().Screen.CellAt(player.YPosition, player.XPosition).character;
    if (character == kMapMarker) return;
    visit.SavedSquareText = character;
    visit.PreviousRow = player.XPosition;
    visit.PreviousColumn = player.YPosition;
    visit.SavedColor = MapCharacterColor(character, visit.SavedColor);
}

void DrawTravelLines() {
    const VisitState& visit = Visit();
    DoorGotoXY(1, 23);
    DoorSetColor(12);
    DoorWrite("Make Sure NumLock Is On.  Use KeyPad To Move.");
    DoorSetColor(11);
    DoorWrite("  Press Enter To Zoom-Up");
    DoorGotoXY(1, 24);
    DoorSetColor(15);
    DoorWrite("Current Terrain Is: ");
    if (visit.CurrentCell.Terrain < kTerrainCount) DoorWrite(kTerrainNames[visit.CurrentCell.Terrain]);
    DoorSetColor(10);
    DoorWrite("You have " + std::to_string(visit.CurrentPlayer.Turns) + " turns left.");
}

// The exit byte that allows the step a key asks for, with the step's row and column change.
struct Step {
    char key;
    int rowChange, columnChange;
    std::uint8_t MapCell::*exit;
};
constexpr Step kSteps[] = {{'8', -1, 0, &MapCell::ExitUp},
                           {'2', 1, 0, &MapCell::ExitDown},
                           {'4', 0, -1, &MapCell::ExitLeft},
                           {'6', 0, 1, &MapCell::ExitRight}};

// A way is open when the square's exit says so and it leads to a square of the map: an exit over
// the map's edge (a damaged or hand-edited map) is a closed way.
bool WayOpen(const MapCell& square, const Step& step, int row, int column) {
    return square.*(step.exit) != 0 && OnMap(row + step.rowChange, column + step.columnChange);
}

enum class StepTaken { kMoved, kNoTurns, kBlocked };

// The step and the turn it costs are written before anything of it is shown. It starts from where
// the record says the player stands now, which is where the visit last put him unless the same
// caller plays on another node too.
StepTaken TakeStep(const Step& step) {
    {
        OwnPlayer player;
        if (player->Turns <= 0) return StepTaken::kNoTurns;
        const MapCell square = ReadSquare(player->XPosition, player->YPosition);
        if (!WayOpen(square, step, player->XPosition, player->YPosition)) return StepTaken::kBlocked;
        player->XPosition = static_cast<std::int16_t>(player->XPosition + step.rowChange);
        player->YPosition = static_cast<std::int16_t>(player->YPosition + step.columnChange);
        player->Turns = AddCappedTurns(player->Turns, -1);
        player.Write();
    }
    RefreshCurrentCell();
    return StepTaken::kMoved;
}

void RefuseTheStep() {
    DoorGotoXY(32, 24);
    DoorSetColor(15);
    DoorWrite("You can't move that way!                 ");
    Delay(1500);
    DoorGotoXY(32, 24);
    DoorWrite(std::string(25, ' '));
}

}  // namespace

std::uint8_t MapCharacterColor(std::uint8_t character, std::uint8_t otherwise) {
    auto terrain = TerrainOfCharacter(character);
    return terrain ? kTerrainSymbols[*terrain].color : otherwise;
}

void ShowMapScreen() {
    ShowScreenFile("MAP.ANS", 'B');
}

void NoTurnsLeft() {
    DoorSetColor(12);
    DoorGotoXY(32, 24);
    DoorWrite("You don't have anymore turns left!    ");
}

// One journey over the map, from drawing it to the zoom look that ends it.
static void TravelThenZoomLook() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    ShowMapScreen();
    for (;;) {
        DoorSetColor(kMarkerColor);
        SaveSquareUnderMarker();
        DoorGotoXY(player.YPosition, player.XPosition);
        DoorWrite(std::string(1, static_cast<char>(kMapMarker)));
        DrawTravelLines();

        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'R') {
            ShowMapScreen();
            continue;
        }
        if (key == '\r') break;
        const Step* step = nullptr;
        for (const Step& candidate : kSteps) {
            if (candidate.key == key) step = &candidate;
        }
        if (step == nullptr) continue;
        if (player.Turns <= 0) {
            NoTurnsLeft();
            return;
        }
        if (!WayOpen(visit.CurrentCell, *step, player.XPosition, player.YPosition)) {
            RefuseTheStep();
            continue;
        }
        const StepTaken taken = TakeStep(*step);
        if (taken == StepTaken::kNoTurns) {
            NoTurnsLeft();
            return;
        }
        if (taken == StepTaken::kBlocked) {
            RefreshCurrentCell();
            RefuseTheStep();
            continue;
        }
        DoorGotoXY(visit.PreviousColumn, visit.PreviousRow);
        DoorSetColor(visit.SavedColor);
        DoorWrite(std::string(1, static_cast<char>(visit.SavedSquareText)));
        TerrainHazard();
        EnterArea();
    }
    DoorClearScreen();
    DoorWriteLn("Zooming Up On Spot....");
    Delay(500);
    ZoomLook();
}

void MoveOnMap() {
    // Leaving a town travels on from here rather than from inside the town, so a caller who walks
    // from town to town all day never grows the stack.
    do {
        TravelThenZoomLook();
    } while (TakeTravelFromTown());
}

void DisplayMap() {
    const PlayerRecord& player = Visit().CurrentPlayer;
    ShowMapScreen();
    DoorGotoXY(player.YPosition, player.XPosition);
    DoorSetColor(kMarkerColor);
    DoorWrite(std::string(1, static_cast<char>(kMapMarker)));
    DoorGotoXY(1, 24);
    DoorSetColor(15);
    DoorWrite("You Are The ");
    DoorSetColor(kMarkerColor);
    DoorWrite(std::string(1, static_cast<char>(kMapMarker)));
    DoorSetColor(15);
    DoorWrite(" on the screen.  Press Any Key To Continue.");
    DoorReadKey();
    DoorClearScreen();
}

}  // namespace dh3
