#pragma once
// The small commands of the main menu that act on the player's own square or on the player alone.

namespace dh3 {

// Leaves men to hold the square; own guards and mercenaries there are pooled with the band.
void PutOnGuard();
void GetGold();
// Shows on the whole map where the player's guards stand.
void SearchMen();
// A turn spent for a small chance of gold.
void Pray();

}  // namespace dh3
