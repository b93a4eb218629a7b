#pragma once
// One camp of DH3CAMP.DAT: 76 bytes, little-endian. A camp's number is its record number from 1;
// the square it stands on holds that number.

#include <array>
#include <cstdint>

#include "common/record_codec.h"

namespace dh3 {

struct CampRecord {
    static constexpr std::size_t kSize = 76;

    ShortString<32> CampName;
    std::int32_t ProductionPercent = 0;  // 3 when built; nothing reads it back
    std::int32_t CampMen = 0;
    std::int16_t CampOwner = 0;  // player number
    ShortString<32> OwnerName;   // the owner's alias in proper case

    bool operator==(const CampRecord&) const = default;
};

using CampBytes = std::array<std::uint8_t, CampRecord::kSize>;

CampBytes EncodeCamp(const CampRecord& camp);
CampRecord DecodeCamp(const CampBytes& bytes);

}  // namespace dh3
