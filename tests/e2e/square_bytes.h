#pragma once
// DH3MAP.DAT squares and DH3CAMP.DAT camps read and changed by the tests themselves, from the files'
// documented layouts (53-byte squares in row order, 76-byte camps, little-endian numbers), so that a
// fault in the program's own record code cannot hide in the test.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/game_directory.h"

namespace dh3::e2e {

struct SquareFields {
    std::int32_t gold = 0;
    std::int32_t campNumber = 0;
    std::int16_t guardOwner = 0;
    std::int32_t guardMen = 0;
    bool operator==(const SquareFields&) const = default;
};

// A square's exits, each nonzero where the way is open.
struct SquareExits {
    std::uint8_t up = 0;
    std::uint8_t down = 0;
    std::uint8_t right = 0;
    std::uint8_t left = 0;
};

struct CampFields {
    std::string name;
    std::int32_t men = 0;
    std::int16_t owner = 0;
};

SquareFields ReadSquareOf(const std::string& map, int row, int column);
SquareFields ReadSquareOf(const GameDirectory& game, int row, int column);
// Changes the square's gold, camp and guards in the game's map file in place.
void WriteSquareOf(const GameDirectory& game, int row, int column, const SquareFields& square);

// Changes the square's exits in the game's map file in place.
void WriteExitsOf(const GameDirectory& game, int row, int column, const SquareExits& exits);

// The camps of the game's camp file, from number 1.
std::vector<CampFields> CampsOf(const GameDirectory& game);

}  // namespace dh3::e2e
