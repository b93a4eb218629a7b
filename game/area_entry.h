#pragma once

namespace dh3 {

// What may happen on entering a square: wandering encounters, and a fight with the men guarding
// it when they are not the player's own.
void EnterArea();

}  // namespace dh3
