/*
 * Copies every cell of a VtermScreen into two flat vectors, characters and colours, stored row by
 * row, so the image can still be read after the emulated screen has changed. Lookups take a
 * 1-based column and row and throw std::out_of_range outside the captured size. Row and Dump turn
 * the characters into text for failure messages, and FirstDifference walks two images in reading
 * order, reporting the first cell that differs.
 */
#include "tests/e2e/screen_image.h"

#include <stdexcept>

namespace dh3::e2e {
namespace {

// Formats one cell for FirstDifference's message; for example "A" with colours 2 on 0 becomes "A"
// colour 2 on 0, with the character quoted.
std::string Describe(const std::string& character, CellColours colours) {
    return "\"" + character + "\" colour " + std::to_string(colours.foreground) + " on " +
           std::to_string(colours.background);
}

}  // namespace

ScreenImage ScreenImage::Capture(const VtermScreen& screen) {
    ScreenImage image;
    image.columns_ = screen.Columns();
    image.rows_ = screen.Rows();
    // Cells are pushed in reading order, one row at a time, which is the layout the index formula
    // in CharacterAt and ColoursAt expects.
    for (int row = 1; row <= image.rows_; ++row) {
        for (int column = 1; column <= image.columns_; ++column) {
            image.characters_.push_back(screen.CharacterAt(column, row));
            image.colours_.push_back(screen.ColoursAt(column, row));
        }
    }
    return image;
}

const std::string& ScreenImage::CharacterAt(int column, int row) const {
    if (column < 1 || column > columns_ || row < 1 || row > rows_)
        throw std::out_of_range("outside the screen");
    // Row-major index from 1-based coordinates: on an 80-column image, column 3 of row 2 is (2 -
    // 1) * 80 + 3 - 1 = 82.
    return characters_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

CellColours ScreenImage::ColoursAt(int column, int row) const {
    if (column < 1 || column > columns_ || row < 1 || row > rows_)
        throw std::out_of_range("outside the screen");
    return colours_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

std::string ScreenImage::Row(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += CharacterAt(column, row);
    // For an all-blank row, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string ScreenImage::Dump() const {
    std::string dump;
    for (int row = 1; row <= rows_; ++row) {
        std::string number = std::to_string(row);
        // Right-aligns the row number in three characters, so row 7 prints as "  7 |" followed by
        // the row's text.
        dump += std::string(3 - number.size(), ' ') + number + " |" + Row(row) + "\n";
    }
    return dump;
}

// The area is not checked against either image, so an area larger than an image makes CharacterAt
// throw instead of returning a message.
std::string FirstDifference(const ScreenImage& expected, const ScreenImage& actual, int columns, int rows) {
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const std::string& wanted = expected.CharacterAt(column, row);
            const std::string& shown = actual.CharacterAt(column, row);
            CellColours wantedColours = expected.ColoursAt(column, row);
            CellColours shownColours = actual.ColoursAt(column, row);
            // A blank cell is compared only on its character and background, because a blank shows
            // no foreground.
            bool differs = wanted != shown || wantedColours.background != shownColours.background ||
                           (wanted != " " && wantedColours.foreground != shownColours.foreground);
            if (differs) {
                return "column " + std::to_string(column) + ", row " + std::to_string(row) + ": expected " +
                       Describe(wanted, wantedColours) + ", shown " + Describe(shown, shownColours) +
                       "\nexpected row: |" + expected.Row(row) + "\nshown row:    |" + actual.Row(row);
            }
        }
    }
    return "";
}

}  // namespace dh3::e2e
