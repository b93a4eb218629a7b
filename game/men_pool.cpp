/*
 * Adds band and held men in 64 bits, so two full int32 counts cannot overflow, then splits the
 * pool by how many stay.
 */
#include "game/men_pool.h"

#include <algorithm>

#include "common/saturating.h"

namespace dh3 {

std::int64_t PoolOf(std::int32_t band, std::int32_t held) {
    return std::int64_t{band} + held;
}

std::optional<PoolSplit> SplitPool(std::int32_t band, std::int32_t held, std::int32_t keep) {
    const std::int64_t pool = PoolOf(band, held);
    if (keep > pool) return std::nullopt;
    PoolSplit split;
    // When the rest exceeds kMostMenOrGold, the excess is counted into held, so held can end above
    // keep.
    split.band = static_cast<std::int32_t>(std::min<std::int64_t>(pool - keep, kMostMenOrGold));
    split.held = static_cast<std::int32_t>(pool - split.band);
    return split;
}

}  // namespace dh3
