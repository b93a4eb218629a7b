#include "game/terrain_hazard.h"

#include <cstdint>
#include <string>

#include "common/terrain.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/hazard_scenes.h"
#include "game/map_travel.h"
#include "game/own_player.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "platform/local_console.h"
#include "platform/random.h"

namespace dh3 {
namespace {

struct Hazard {
    std::string (*scene)();
    char codeLetter;  // the companion terminal's picture
    int lossRow;      // where the loss is told
};

// By terrain code; forest, flat land, road and town are safe.
constexpr const Hazard* kNoHazard = nullptr;
constexpr Hazard kAlligators = {AlligatorsScene, 'F', 18};
constexpr Hazard kQuicksand = {QuicksandScene, 'Q', 12};
constexpr Hazard kDropOffs = {DropOffsScene, 'P', 12};
constexpr Hazard kFallingRocks = {FallingRocksScene, 'O', 17};
constexpr Hazard kSnakes = {SnakesScene, 'N', 20};
constexpr const Hazard* kHazards[kTerrainCount] = {&kAlligators,   &kQuicksand, &kDropOffs, kNoHazard,
                                                   &kFallingRocks, kNoHazard,   kNoHazard,  &kSnakes,
                                                   &kSnakes,       &kSnakes,    kNoHazard};

constexpr std::uint8_t kEnter = 13;

}  // namespace

void TerrainHazard() {
    Randomize();
    const std::uint8_t terrain = Visit().CurrentCell.Terrain;
    if (terrain >= kTerrainCount || kHazards[terrain] == nullptr) return;
    const Hazard& hazard = *kHazards[terrain];
    Randomize();
    if (Round(Random() * 100) > 1) return;  // strikes with a chance of 1.5 %

    const std::string scene = hazard.scene();
    if (Visit().TerminalDetected) {
        // The companion terminal draws its own copy; its screen is not cleared.
        DoorWrite(TerminalCode(hazard.codeLetter));
        Console().Screen.ClearScreen();
        ShowLocalAnsiText(scene);
    } else {
        DoorClearScreen();
        WriteAnsiText(scene);
    }
    DoorGotoXY(1, hazard.lossRow);
    EscapeHazard();
}

std::int32_t HazardLoss(PlayerRecord& player) {
    // A hazard never kills: a band of fewer than four counts as four and keeps three.
    if (player.Men < 4) player.Men = 4;
    const std::int32_t loss = player.Men / 4;
    player.Men -= loss;
    return loss;
}

void EscapeHazard() {
    std::int32_t loss = 0;
    {
        OwnPlayer player;
        loss = HazardLoss(*player);
        player.Write();
    }
    DoorSetColor(12);
    DoorWriteLn("You slip away while you lose " + std::to_string(loss) + " of your men.");
    DoorNewLine();
    DoorSetColor(15);
    DoorWrite("Press [");
    DoorSetColor(12);
    DoorWrite("ENTER");
    DoorSetColor(15);
    DoorWrite("] To Continue:");
    while (DoorReadKey() != kEnter) {
    }
    ShowMapScreen();
}

}  // namespace dh3
