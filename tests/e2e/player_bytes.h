#pragma once
// DH3USER.DAT records written and read by the tests themselves, from the file's documented layout
// (488 bytes, little-endian numbers, strings as a length byte and the characters), so that a fault
// in the program's own record code cannot hide in the test.

#include <cstdint>
#include <ostream>
#include <string>

namespace dh3::e2e {

constexpr std::size_t kPlayerRecordSize = 488;

struct PlayerFields {
    std::string userName;
    std::string alias;
    std::string lastDateOn = "00/00/00";
    std::int32_t gold = 1000;
    std::uint8_t createdFlag = 1;
    std::uint8_t killed = 0;
    std::int16_t turns = 150;
    std::int32_t men = 50;
    std::int16_t xPosition = 10;
    std::int16_t yPosition = 1;
    std::string news[5] = {"Nothing.", "", "", "", ""};
    bool operator==(const PlayerFields&) const = default;
};
// For GoogleTest's messages.
void PrintTo(const PlayerFields& player, std::ostream* out);

// The record's 488 bytes; every byte that no field's text or value fills is zero.
std::string EncodePlayer(const PlayerFields& player);
// The fields of the record that starts at the offset (the bytes after a string's text are ignored).
PlayerFields DecodePlayer(const std::string& bytes, std::size_t offset = 0);

}  // namespace dh3::e2e
