/*
 * Draws frames and positioned text straight into the screen's cells through SetCell, which drops
 * cells off the screen, so anything partly outside is clipped instead of failing. None of these
 * functions moves the cursor or uses the screen's window or current attribute.
 */
#include "platform/text_window.h"

namespace dh3 {

void DrawFramedWindow(TextScreen& screen, const TextWindow& area, std::uint8_t attribute,
                      const FrameStyle& frame) {
    // Corners take precedence over edges. A one-row area gets topLeft and topRight at its ends,
    // and a one-column area gets topLeft, side and bottomLeft.
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int column = area.left; column <= area.right; ++column) {
            std::uint8_t character = ' ';
            bool top = row == area.top, bottom = row == area.bottom;
            bool left = column == area.left, right = column == area.right;
            if (top && left)
                character = frame.topLeft;
            else if (top && right)
                character = frame.topRight;
            else if (bottom && left)
                character = frame.bottomLeft;
            else if (bottom && right)
                character = frame.bottomRight;
            else if (top || bottom)
                character = frame.top;
            else if (left || right)
                character = frame.side;
            screen.SetCell(column, row, Cell{character, attribute});
        }
    }
}

void WriteAt(TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attribute) {
    for (unsigned char c : text) {
        // Writing stops once the text passes column 80. Columns below 1 are still passed on, and
        // SetCell drops them.
        if (column > TextScreen::kColumns) break;
        screen.SetCell(column++, row, Cell{c, attribute});
    }
}

void WriteCentered(TextScreen& screen, int row, std::string_view text, std::uint8_t attribute) {
    // A 10-character text starts at column 35 and ends at column 44. A text longer than 80
    // characters starts left of column 1, and its first characters are dropped.
    WriteAt(screen, 40 - static_cast<int>(text.size()) / 2, row, text, attribute);
}

}  // namespace dh3
