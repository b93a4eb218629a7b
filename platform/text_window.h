#pragma once
// Framed windows and text placed at a row and column, drawn straight into the screen's cells
// (every byte as its glyph).

#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace dh3 {

struct FrameStyle {
    std::uint8_t topLeft, top, topRight, side, bottomLeft, bottomRight;
    static FrameStyle Single() { return {218, 196, 191, 179, 192, 217}; }
    static FrameStyle Double() { return {201, 205, 187, 186, 200, 188}; }
    static FrameStyle Uniform(std::uint8_t character) {
        return {character, character, character, character, character, character};
    }
};

// Draws the frame and fills the inside with blanks, all in the attribute.
void DrawFramedWindow(TextScreen& screen, const TextWindow& area, std::uint8_t attribute,
                      const FrameStyle& frame);
// Writes text at a screen position in the attribute, cut at the right edge.
void WriteAt(TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attribute);
// Writes text centred on an 80-column row (starting in column 40 - length div 2).
void WriteCentered(TextScreen& screen, int row, std::string_view text, std::uint8_t attribute);

}  // namespace dh3
