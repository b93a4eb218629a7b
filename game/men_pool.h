#pragma once
// Leaving men on a square or in a camp: the band and the men held there are one pool, and the player
// says how many of it stay. Put on Guard and the camp's Leave Men share the rule.

#include <cstdint>
#include <optional>

namespace dh3 {

struct PoolSplit {
    std::int32_t held = 0;  // the men that stay on the square or in the camp
    std::int32_t band = 0;  // the men that go on with the player
};

// The men of the band and those held together.
std::int64_t PoolOf(std::int32_t band, std::int32_t held);
// `keep` men of the pool stay held and the rest join the band. A band holds at most 2147483647
// men: what it cannot take stays held as well. Nothing when `keep` is more than the pool.
std::optional<PoolSplit> SplitPool(std::int32_t band, std::int32_t held, std::int32_t keep);

}  // namespace dh3
