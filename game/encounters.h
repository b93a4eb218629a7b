#pragma once
// The wandering encounters of area entry: a stranger who sells maps of the whole land, a band of
// men who join the player, and an armed stranger who shoots some of the player's men.

#include <cstdint>

#include "common/player_record.h"
#include "platform/random.h"

namespace dh3 {

void MeetMapStranger();
void MeetWanderingMen();
void MeetArmedStranger();

// The rules of the last two: the wandering men who join (0 to 25, the band holding at most
// 2147483647), and the stranger's shots (never below an empty band) with the gold on his body.
std::int32_t WanderingMenJoin(PlayerRecord& player, const RandomDraw& draw = Random);
std::int32_t ArmedStrangerStrikes(PlayerRecord& player, std::int32_t menKilled);

// Clears the screen and shows MAP.ANS the caller's way, as a shown file with its page prompts (and
// its notice when the file is missing) rather than a sent one: the screen after an encounter.
void ShowMapScreenAfterEncounter();

}  // namespace dh3
