#pragma once
// The eleven terrains and the symbol that stands for each wherever the map is drawn: the map text
// MAP.ASC, the map picture MAP.ANS, the maps the game draws and the map viewer.

#include <array>
#include <cstdint>
#include <optional>

namespace dh3 {

enum Terrain : std::uint8_t {
    kSwamp = 0,
    kDesert = 1,
    kRiver = 2,
    kForest = 3,
    kMountains = 4,
    kFlatLand = 5,
    kDirtRoad = 6,
    kGraveYard = 7,
    kGrassland = 8,
    kBrush = 9,
    kTown = 10,
};
inline constexpr int kTerrainCount = 11;

struct TerrainSymbol {
    std::uint8_t character;  // code page 437
    std::uint8_t color;      // PC colour 0-15
};

inline constexpr std::array<TerrainSymbol, kTerrainCount> kTerrainSymbols = {{
    {176, 2},   // Swamp: light shade, green
    {178, 14},  // Desert: dark shade, yellow
    {177, 9},   // River: medium shade, light blue
    {231, 10},  // Forest, light green
    {94, 7},    // Mountains: "^", light grey
    {32, 0},    // Flat Land: blank, black
    {219, 6},   // Dirt Road: full block, brown
    {241, 7},   // Grave Yard, light grey
    {249, 2},   // Grassland, green
    {247, 2},   // Brush, green
    {232, 15},  // Town, white
}};

// The terrain a map character stands for; none for a character of no terrain.
inline std::optional<Terrain> TerrainOfCharacter(std::uint8_t character) {
    for (int code = 0; code < kTerrainCount; ++code) {
        if (kTerrainSymbols[code].character == character) return static_cast<Terrain>(code);
    }
    return std::nullopt;
}

}  // namespace dh3
