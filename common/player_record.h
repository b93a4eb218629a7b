#pragma once
// One player of DH3USER.DAT: 488 bytes, little-endian. A player's number is its record number
// from 1; the map and the camps refer to players by it.

#include <array>
#include <cstdint>

#include "common/record_codec.h"

namespace dh3 {

struct PlayerRecord {
    static constexpr std::size_t kSize = 488;

    ShortString<32> UserName;  // the caller's name from the BBS, the key of the login
    ShortString<32> Alias;
    ShortString<10> LastDateOn;  // MM/DD/YY, "00/00/00" until first set
    std::int32_t Gold = 0;
    std::uint8_t CreatedFlag = 0;
    bool Killed = false;
    std::int16_t Turns = 0;
    std::int32_t Men = 0;
    std::int16_t XPosition = 0;  // map row 1-22
    std::int16_t YPosition = 0;  // map column 1-79
    ShortString<78> News1;
    ShortString<78> News2;
    ShortString<78> News3;
    ShortString<78> News4;
    ShortString<78> News5;

    bool operator==(const PlayerRecord&) const = default;
};

using PlayerBytes = std::array<std::uint8_t, PlayerRecord::kSize>;

PlayerBytes EncodePlayer(const PlayerRecord& player);
PlayerRecord DecodePlayer(const PlayerBytes& bytes);

}  // namespace dh3
