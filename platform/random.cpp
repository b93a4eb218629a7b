/*
 * Holds the generator's seed and the count of seedings as process-wide state shared by every draw
 * and seeding.
 */
#include "platform/random.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/clock.h"

namespace dh3 {
namespace {
std::uint32_t seed = 0;
std::uint32_t seedings = 0;
}  // namespace

double Random() {
    seed = seed * 134775813u + 1u;
    // Dividing by 2^32 keeps the draw below 1: the largest seed, 4294967295, gives about
    // 0.99999999977.
    return static_cast<double>(seed) / 4294967296.0;
}

void Randomize() {
    const char* fixed = std::getenv("DH3_SEED");
    if (fixed != nullptr && *fixed != '\0') {
        // DH3_SEED=7 gives seeds 7, 8, 9 on successive calls.
        seed = static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10)) + seedings;
    } else {
        seed = CurrentClock().SeedValue();
    }
    ++seedings;
}

void SetRandomSeed(std::uint32_t value) {
    seed = value;
}
std::uint32_t RandomSeed() {
    return seed;
}
void ResetRandomize() {
    seedings = 0;
}

std::int64_t Round(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

}  // namespace dh3
