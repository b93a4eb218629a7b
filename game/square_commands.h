#pragma once
// The small commands of the main menu that act on the player's own square or on the player alone.

#include <cstdint>
#include <optional>

#include "common/player_record.h"
#include "platform/random.h"

namespace dh3 {

// Leaves men to hold the square; own guards and mercenaries there are pooled with the band.
void PutOnGuard();
// Takes the gold lying on the square, as much as the purse holds.
void GetGold();
// Shows on the whole map where the player's guards stand.
void SearchMen();
// A turn spent for a small chance of gold.
void Pray();

struct PrayerOutcome {
    std::optional<std::int32_t> gift;  // the gold God gives (0 is possible); none without luck
};
// The prayer's rule: a chance of 10.5 % of 0 to 25 gold pieces, and one turn spent.
PrayerOutcome PrayForGold(PlayerRecord& player, const RandomDraw& draw = Random);

}  // namespace dh3
