#pragma once
// One square of the map: 53 bytes, little-endian.

#include <array>
#include <cstdint>

#include "common/record_codec.h"

namespace dh3 {

struct MapCell {
    static constexpr std::size_t kSize = 53;

    std::uint8_t Terrain = 0;  // 0-10, see terrain.h
    std::uint8_t ExitUp = 0;   // nonzero: the row above may be entered
    std::uint8_t ExitDown = 0;
    std::uint8_t ExitRight = 0;
    std::uint8_t ExitLeft = 0;
    std::int32_t AreaGold = 0;
    std::int32_t CampNumber = 0;  // record of DH3CAMP.DAT; 0 = no camp
    std::int16_t GuardOwner = 0;  // player number; 0 or less: mercenaries
    std::int32_t GuardMen = 0;
    ShortString<32> LastCowboy;
    std::uint8_t Reserved = 0;

    bool operator==(const MapCell&) const = default;
};

using MapCellBytes = std::array<std::uint8_t, MapCell::kSize>;

MapCellBytes EncodeMapCell(const MapCell& cell);
MapCell DecodeMapCell(const MapCellBytes& bytes);

}  // namespace dh3
