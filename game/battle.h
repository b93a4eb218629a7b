#pragma once
// The rounds every battle of the game is fought in (the gunfight between players, the storm of a
// camp, the fight with a square's guards): each round the side hit first loses Round(Random x 2)
// men, then the other side; the rounds go on while both sides have men.

#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace dh3 {

struct BattleRound {
    std::int32_t firstLoss = 0;
    std::int32_t secondLoss = 0;
};

// Fights the battle out on the two counts and returns its rounds, for the screen to show.
std::vector<BattleRound> FightBattle(std::int32_t& first, std::int32_t& second,
                                     const RandomDraw& draw = Random);

}  // namespace dh3
