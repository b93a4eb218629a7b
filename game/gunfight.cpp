#include "game/gunfight.h"

#include <cstdint>
#include <string>

#include "common/map_store.h"
#include "common/player_file.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_output.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "game/yes_no.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/random.h"

namespace dh3 {
namespace {

bool IsTarget(const PlayerRecord& other, int number) {
    const VisitState& visit = Visit();
    return number != visit.PlayerNumber && other.XPosition == visit.CurrentPlayer.XPosition &&
           other.YPosition == visit.CurrentPlayer.YPosition && !other.Killed;
}

// Gold is a 32-bit count on file; a sum past its range wraps as it would there.
std::int32_t AddGold(std::int32_t gold, std::int32_t amount) {
    return static_cast<std::int32_t>(std::int64_t{gold} + amount);
}

// One side's losses of a round, shown as that many dots in the side's colour.
std::int32_t Losses(int color) {
    const auto lost = static_cast<std::int32_t>(Round(Random() * 2));
    DoorSetColor(color);
    DoorWrite(std::string(static_cast<std::size_t>(lost), '.'));
    return lost;
}

void WinGunfight() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    PlayerRecord& enemy = visit.OtherPlayer;
    // A fight that empties both sides in the same round goes to the attacker.
    if (player.Men <= 0) player.Men = 1;
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Congratulations!  You win the battle!");
    DoorNewLine();
    DoorSetColor(15);
    if (enemy.Gold > 1) {
        // The enemy's stored gold stays: a killed player comes back with new gold anyway.
        const std::int32_t stolen = enemy.Gold / 2;
        DoorWriteLn("You steal " + std::to_string(stolen) + " gold from the enemy.");
        player.Gold = AddGold(player.Gold, stolen);
    }
    enemy.Killed = true;
    enemy.News1 = ProperCase(player.Alias.Text()) + " killed you and your, brave army in gun battle.";
    enemy.News2 = "He stole all of your gold and possesions.";
    WritePlayer(enemy, visit.OtherPlayerNumber);
    WritePlayer(player, visit.PlayerNumber);
}

[[noreturn]] void LoseGunfight() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    PlayerRecord& enemy = visit.OtherPlayer;
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Ouch!  You lose the battle!");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("They steal all of your gold and possesions, and leave your");
    DoorWriteLn("body to decay and rot!");
    player.Killed = true;
    enemy.Gold = AddGold(enemy.Gold, player.Gold);
    player.Gold = 0;
    player.News1 = "You killed yourself in battle.";
    enemy.News1 = "You were attacked by " + ProperCase(player.Alias.Text()) + ", but he didn't";
    enemy.News2 = "succeed in killing you!";
    WritePlayer(enemy, visit.OtherPlayerNumber);
    WritePlayer(player, visit.PlayerNumber);
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS, Please Wait!");
    SaveMap();
    ReleaseMapStore();
    EndVisit(EndReason::kKilled);
}

}  // namespace

void Attack() {
    VisitState& visit = Visit();
    DoorNewLine();
    PlayerFileScan scan;
    if (scan.Open() != 0) {
        Console().Screen.ClearScreen();
        LocalNotice("\x16\x16 Unable To Access DH3USER.DAT \x16\x16 Aborting!");
        EndVisit(EndReason::kError);
    }
    bool offered = false;
    while (scan.Next(visit.OtherPlayer)) {
        const PlayerRecord& other = visit.OtherPlayer;
        if (!IsTarget(other, scan.Number())) continue;
        offered = true;
        DoorSetColor(11);
        DoorWrite("Attack " + ProperCase(other.Alias.Text()) + " with " + std::to_string(other.Men) +
                  " men. (y/n): ");
        if (ReadYesNo()) {
            visit.OtherPlayerNumber = scan.Number();
            scan.Close();
            Gunfight();
            return;
        }
    }
    scan.Close();
    DoorSetColor(9);
    if (offered) {
        DoorNewLine();
        DoorWriteLn("Sorry, there aren't anymore cowboys here to attack!");
    } else {
        DoorWriteLn("Sorry, there aren't any cowboys here to attack!");
    }
}

void Gunfight() {
    VisitState& visit = Visit();
    PlayerRecord& player = visit.CurrentPlayer;
    PlayerRecord& enemy = visit.OtherPlayer;
    DoorClearScreen();
    DoorSetColor(15);
    DoorWriteLn("Dustharrow ]I[ - Thornbuckling.");
    DoorNewLine();
    DoorSetColor(14);
    DoorWriteLn("You have " + std::to_string(player.Men) + " men.");
    DoorWriteLn("They have " + std::to_string(enemy.Men) + " men.");
    DoorNewLine();
    Delay(500);
    DoorSetColor(12);
    DoorWrite("Please Wait, Fighting");
    Randomize();
    do {
        enemy.Men -= Losses(11);
        player.Men -= Losses(12);
    } while (player.Men > 0 && enemy.Men > 0);
    Delay(500);
    if (enemy.Men <= 0) {
        WinGunfight();
    } else {
        LoseGunfight();
    }
}

}  // namespace dh3
