#pragma once
// Travel over the map: the map screen with the player's marker, one square per keypad step.

#include <cstdint>

namespace dh3 {

// The map marker: character 1 in colour 13.
inline constexpr std::uint8_t kMapMarker = 1;
inline constexpr int kMarkerColor = 13;

void MoveOnMap();
void DisplayMap();
void NoTurnsLeft();
// Clears the screen and shows MAP.ANS the caller's way.
void ShowMapScreen();
// The colour a map character is drawn in; `otherwise` for a character of no terrain.
std::uint8_t MapCharacterColor(std::uint8_t character, std::uint8_t otherwise);

}  // namespace dh3
