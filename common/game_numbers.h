#pragma once
// The numbers of the game's rules in one place; the texts that quote a number are built from it.

#include <cstdint>

namespace dh3 {

// A new player, and a killed one who starts again.
inline constexpr std::int32_t kStartingGold = 1000;
inline constexpr std::int32_t kStartingMen = 50;
inline constexpr std::int16_t kStartingRow = 10;
inline constexpr std::int16_t kStartingColumn = 1;
// The turns the first visit of every day restores.
inline constexpr std::int16_t kDailyTurns = 150;

// Prices in gold pieces.
inline constexpr std::int32_t kCampPrice = 200;
inline constexpr std::int32_t kManPrice = 50;
inline constexpr std::int32_t kTurnPrice = 75;
inline constexpr std::int32_t kAdvicePrice = 150;

// Below this many turns the town offers to end the visit.
inline constexpr int kTownQuitBelowTurns = 10;
// The gold the men find on an armed stranger they killed.
inline constexpr std::int32_t kStrangerBounty = 10;
// The men of every camp grow by this many percent at each maintenance run.
inline constexpr int kCampGrowthPercent = 3;

}  // namespace dh3
