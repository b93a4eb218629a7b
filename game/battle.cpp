/*
 * Fights rounds until a count reaches zero or below, taking each side's drawn loss through
 * AddCapped.
 */
#include "game/battle.h"

#include "common/saturating.h"

namespace dh3 {

std::vector<BattleRound> FightBattle(std::int32_t& first, std::int32_t& second, const RandomDraw& draw) {
    std::vector<BattleRound> rounds;
    // At least one round is fought, even when a count starts at zero.
    do {
        BattleRound round;
        round.firstLoss = static_cast<std::int32_t>(Round(draw() * 2));
        first = AddCapped(first, -round.firstLoss);
        // Drawn and taken even in a round that already emptied the first side.
        round.secondLoss = static_cast<std::int32_t>(Round(draw() * 2));
        second = AddCapped(second, -round.secondLoss);
        rounds.push_back(round);
    } while (first > 0 && second > 0);
    return rounds;
}

}  // namespace dh3
