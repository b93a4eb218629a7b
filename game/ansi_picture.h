#pragma once
// Pictures built into the game as ANSI text: every piece is placed with absolute cursor
// positioning and coloured with PC colour numbers, so a picture draws the same on any ANSI
// terminal whatever the screen held before.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dh3 {

// What one letter of block art stands for: a CP437 character in a foreground and a background.
struct ArtGlyph {
    char letter;
    std::uint8_t character;
    int foreground;
    int background = 0;
};
using ArtLegend = std::initializer_list<ArtGlyph>;

class AnsiPicture {
  public:
    AnsiPicture& At(int row, int column);
    // Sends a colour only when it differs from the one in force.
    AnsiPicture& Color(int foreground, int background = 0, bool blink = false);
    AnsiPicture& Text(std::string_view text);
    AnsiPicture& Text(int row, int column, int foreground, std::string_view text);
    AnsiPicture& Repeat(std::uint8_t character, int count);
    // A line of 80 horizontal rule characters from column 1.
    AnsiPicture& Rule(int row, int foreground);
    // Block art from the top left corner given: each letter of a row is drawn as its glyph in the
    // legend; blanks, and letters the legend lacks, leave the screen as it is.
    AnsiPicture& Art(int top, int left, std::initializer_list<std::string_view> rows, ArtLegend legend);
    // Large letters seven rows high, one colour per row, built of full blocks.
    AnsiPicture& BigLetters(int top, int left, std::string_view text, const int (&rowColors)[7]);
    // Back to the terminal's plain attributes.
    AnsiPicture& Reset();

    const std::string& Ansi() const { return ansi_; }

  private:
    std::string ansi_;
    int foreground_ = -1;
    int background_ = -1;
    bool blink_ = false;
};

}  // namespace dh3
