#pragma once
// The random generator: a 32-bit linear congruential generator, seed := seed * 134775813 + 1
// (mod 2^32), whose draw is seed / 2^32. Programs that never seed start from seed 0, so their
// draws repeat from run to run.

#include <cstdint>
#include <functional>

namespace dh3 {

double Random();  // uniform in [0, 1)

// Where the rules of the game take their draws from: Random, or in tests a script of values.
using RandomDraw = std::function<double()>;

// Seeds from the clock; with DH3_SEED=n the k-th seeding of the run (k = 0, 1, ...) uses n + k.
void Randomize();

void SetRandomSeed(std::uint32_t seed);
std::uint32_t RandomSeed();
void ResetRandomize();  // forgets how many seedings the run has made (for tests)

// Rounds half away from zero.
std::int64_t Round(double value);

}  // namespace dh3
