#include "game/gunfight.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/locked_records.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "common/saturating.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_output.h"
#include "game/battle.h"
#include "game/own_player.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "game/yes_no.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/random.h"

namespace dh3 {
namespace {

bool IsTarget(const PlayerRecord& other, int number, const PlayerRecord& player) {
    return number != Visit().PlayerNumber && other.XPosition == player.XPosition &&
           other.YPosition == player.YPosition && !other.Killed;
}

void WriteDots(int color, std::int32_t count) {
    DoorSetColor(color);
    DoorWrite(std::string(static_cast<std::size_t>(count), '.'));
}

// The gunfight, fought on both records as they are now and written before anything of it is shown.
struct GunfightOutcome {
    bool fought = false;         // false: the cowboy has left the square or died meanwhile
    std::int32_t playerMen = 0;  // before the fight
    std::int32_t enemyMen = 0;
    std::vector<BattleRound> rounds;  // the enemy is hit first
    bool won = false;
    std::optional<std::int32_t> stolen;
};

// Every loss is written before any gain, so that a stop between the writes can only cost the
// winner his winnings: the winner's men lost, then the loser's death, then the gold.
void SettleWin(OwnPlayer& player, LockedPlayer& enemy, GunfightOutcome& outcome) {
    // A fight that empties both sides in the same round goes to the attacker.
    if (player->Men <= 0) player->Men = 1;
    player.Write();
    // The enemy's stored gold stays: a killed player comes back with new gold anyway.
    if (enemy->Gold > 1) outcome.stolen = enemy->Gold / 2;
    enemy->Killed = true;
    enemy->News1 = ProperCase(player->Alias.Text()) + " killed you and your, brave army in gun battle.";
    enemy->News2 = "He stole all of your gold and possesions.";
    enemy.Write();
    if (outcome.stolen) {
        player->Gold = AddCapped(player->Gold, *outcome.stolen);
        player.Write();
    }
}

void SettleLoss(OwnPlayer& player, LockedPlayer& enemy) {
    enemy.Write();  // the men the enemy lost
    // All the attacker's gold goes to the enemy, as much as the enemy's purse holds.
    const auto given = static_cast<std::int32_t>(std::min<std::int64_t>(player->Gold, RoomFor(enemy->Gold)));
    player->Killed = true;
    player->Gold -= given;
    player->News1 = "You killed yourself in battle.";
    player.Write();
    enemy->Gold = AddCapped(enemy->Gold, given);
    enemy->News1 = "You were attacked by " + ProperCase(player->Alias.Text()) + ", but he didn't";
    enemy->News2 = "succeed in killing you!";
    enemy.Write();
}

GunfightOutcome FightPlayer(int enemyNumber) {
    GunfightOutcome outcome;
    // The lower number is locked first, as every program does.
    std::optional<OwnPlayer> player;
    std::optional<LockedPlayer> enemy;
    if (Visit().PlayerNumber < enemyNumber) {
        player.emplace();
        enemy.emplace(enemyNumber);
    } else {
        enemy.emplace(enemyNumber);
        player.emplace();
    }
    Visit().OtherPlayer = enemy->Value();
    if (!IsTarget(enemy->Value(), enemyNumber, player->Value())) return outcome;
    outcome.fought = true;
    outcome.playerMen = (*player)->Men;
    outcome.enemyMen = (*enemy)->Men;
    Randomize();
    outcome.rounds = FightBattle((*enemy)->Men, (*player)->Men);
    outcome.won = (*enemy)->Men <= 0;
    if (outcome.won) {
        SettleWin(*player, *enemy, outcome);
    } else {
        SettleLoss(*player, *enemy);
    }
    Visit().OtherPlayer = enemy->Value();
    return outcome;
}

void ShowWin(const GunfightOutcome& outcome) {
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Congratulations!  You win the battle!");
    DoorNewLine();
    DoorSetColor(15);
    if (outcome.stolen) DoorWriteLn("You steal " + std::to_string(*outcome.stolen) + " gold from the enemy.");
}

[[noreturn]] void ShowLoss() {
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Ouch!  You lose the battle!");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("They steal all of your gold and possesions, and leave your");
    DoorWriteLn("body to decay and rot!");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS, Please Wait!");
    ReleaseMapStore();
    EndVisit(EndReason::kKilled);
}

}  // namespace

void Attack() {
    VisitState& visit = Visit();
    DoorNewLine();
    // Each cowboy is read as he is offered: the caller answers between two of them.
    PlayerFileScan scan(1);
    if (scan.Open() != 0) {
        Console().Screen.ClearScreen();
        LocalNotice("\x16\x16 Unable To Access DH3USER.DAT \x16\x16 Aborting!");
        EndVisit(EndReason::kError);
    }
    bool offered = false;
    while (scan.Next(visit.OtherPlayer)) {
        const PlayerRecord& other = visit.OtherPlayer;
        if (!IsTarget(other, scan.Number(), visit.CurrentPlayer)) continue;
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
    const GunfightOutcome outcome = FightPlayer(Visit().OtherPlayerNumber);
    if (!outcome.fought) {
        DoorSetColor(9);
        DoorNewLine();
        DoorWriteLn("Sorry, there aren't anymore cowboys here to attack!");
        return;
    }
    DoorClearScreen();
    DoorSetColor(15);
    DoorWriteLn("Dustharrow ]I[ - Thornbuckling.");
    DoorNewLine();
    DoorSetColor(14);
    DoorWriteLn("You have " + std::to_string(outcome.playerMen) + " men.");
    DoorWriteLn("They have " + std::to_string(outcome.enemyMen) + " men.");
    DoorNewLine();
    Delay(500);
    DoorSetColor(12);
    DoorWrite("Please Wait, Fighting");
    for (const BattleRound& round : outcome.rounds) {
        WriteDots(11, round.firstLoss);
        WriteDots(12, round.secondLoss);
    }
    Delay(500);
    if (!outcome.won) ShowLoss();
    ShowWin(outcome);
}

}  // namespace dh3
