/*
 * Turns the map text MAP.ASC into the picture MAP.ANS. It reads the text into a terrain grid,
 * renders the grid as colour text and writes it out, and returns 1 when either file fails.
 */
#include <cstdio>

#include "platform/text_file.h"
#include "setup/map_picture.h"
#include "setup/setup_commands.h"

namespace dh3 {

int RunDrawMap() {
    auto text = ReadWholeFile("MAP.ASC");
    if (!text) {
        std::fprintf(stderr, ".. Unable To Access MAP.ASC ..\n");
        return 1;
    }
    const std::string picture = MapPicture(ReadMapText(*text));
    std::FILE* out = std::fopen("MAP.ANS", "wb");
    bool written = out != nullptr && std::fwrite(picture.data(), 1, picture.size(), out) == picture.size();
    // A failed close can lose buffered bytes, so it counts as a failed write as well.
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "Cannot write MAP.ANS\n");
        return 1;
    }
    return 0;
}

}  // namespace dh3
