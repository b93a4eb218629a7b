#pragma once
// The wandering encounters of area entry: a stranger who sells maps of the whole land, a band of
// men who join the player, and an armed stranger who shoots some of the player's men.

namespace dh3 {

void MeetMapStranger();
void MeetWanderingMen();
void MeetArmedStranger();

// Clears the screen and shows MAP.ANS the caller's way, as a shown file with its page prompts (and
// its notice when the file is missing) rather than a sent one: the screen after an encounter.
void ShowMapScreenAfterEncounter();

}  // namespace dh3
