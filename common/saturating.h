#pragma once
// Counts that stop at the limits of their fields instead of wrapping: men and gold are 32-bit counts
// on file and turns 16-bit. Whatever does not fit stays where it came from.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dh3 {

inline constexpr std::int32_t kMostMenOrGold = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int16_t kMostTurns = std::numeric_limits<std::int16_t>::max();

// The value plus the amount, kept within the 32-bit range.
inline std::int32_t AddCapped(std::int32_t value, std::int64_t amount) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{value} + amount, std::numeric_limits<std::int32_t>::min(), kMostMenOrGold));
}

// The value plus the amount, kept within the 16-bit range.
inline std::int16_t AddCappedTurns(std::int16_t value, std::int64_t amount) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        std::int64_t{value} + amount, std::numeric_limits<std::int16_t>::min(), kMostTurns));
}

// How much of `amount` a count of `value` can still take before it reaches its limit (0 or more).
inline std::int64_t RoomFor(std::int32_t value) {
    return std::max<std::int64_t>(0, std::int64_t{kMostMenOrGold} - value);
}

}  // namespace dh3
