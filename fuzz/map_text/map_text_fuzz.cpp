// MAP.ASC, as dh3init reads it for a new game and for the map picture MAP.ANS.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/map_picture.h"
#include "setup/map_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    const TerrainGrid grid = ReadMapText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& row : grid) {
        for (Terrain terrain : row) {
            if (static_cast<int>(terrain) >= kTerrainCount) __builtin_trap();
        }
    }
    (void)MapPicture(grid);
    return 0;
}
