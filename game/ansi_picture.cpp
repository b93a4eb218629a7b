/*
 * Builds ANSI pictures as a string. Each method appends escape sequences or CP437 bytes to ansi_
 * and returns the picture, so calls can be chained. Color remembers the colour in force in
 * foreground_, background_ and blink_, and sends a new SGR sequence only when that colour changes.
 * Reset sends plain attributes and clears what Color remembers. At, Rule, Art and BigLetters place
 * text with absolute cursor moves. Art draws from the legend the caller gives, and BigLetters from
 * the file's own table of large letters.
 */
#include "game/ansi_picture.h"

#include "platform/pc_colors.h"

namespace dh3 {
namespace {

// The CP437 full block and the single horizontal line.
constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kHorizontalLine = 196;

// The large letters: seven rows each, '#' a full block. Only what the game's title needs.
struct BigGlyph {
    char letter;
    const char* rows[7];
};
constexpr BigGlyph kBigGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'[', {"###", "#..", "#..", "#..", "#..", "#..", "###"}},
    {']', {"###", "..#", "..#", "..#", "..#", "..#", "###"}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
};

// A linear search; a letter missing from the table gives null, and BigLetters then draws nothing
// for it, not even a gap.
const BigGlyph* FindBigGlyph(char letter) {
    for (const BigGlyph& glyph : kBigGlyphs) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;
}

}  // namespace

AnsiPicture& AnsiPicture::At(int row, int column) {
    // One-based row;column H: At(3, 10) appends ESC[3;10H.
    ansi_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    return *this;
}

AnsiPicture& AnsiPicture::Color(int foreground, int background, bool blink) {
    // Skipping an unchanged colour keeps the output short; the starting -1 values make the first
    // real colour always send.
    if (foreground == foreground_ && background == background_ && blink == blink_) return *this;
    foreground_ = foreground;
    background_ = background;
    blink_ = blink;
    // Begins with 0 so that bold or blink from the previous colour is cleared; a foreground of 8
    // or more adds bold (1), and AnsiHueOf gives the hue added to 30 and 40.
    ansi_ += "\x1b[0;";
    if (foreground >= 8) ansi_ += "1;";
    if (blink) ansi_ += "5;";
    ansi_ +=
        std::to_string(30 + AnsiHueOf(foreground)) + ";" + std::to_string(40 + AnsiHueOf(background)) + "m";
    return *this;
}

AnsiPicture& AnsiPicture::Text(std::string_view text) {
    ansi_ += text;
    return *this;
}

AnsiPicture& AnsiPicture::Text(int row, int column, int foreground, std::string_view text) {
    return At(row, column).Color(foreground).Text(text);
}

AnsiPicture& AnsiPicture::Repeat(std::uint8_t character, int count) {
    ansi_.append(static_cast<std::size_t>(count), static_cast<char>(character));
    return *this;
}

AnsiPicture& AnsiPicture::Rule(int row, int foreground) {
    // Always 80 characters from column 1, whatever width the picture uses elsewhere.
    return At(row, 1).Color(foreground).Repeat(kHorizontalLine, 80);
}

AnsiPicture& AnsiPicture::Art(int top, int left, std::initializer_list<std::string_view> rows,
                              ArtLegend legend) {
    int row = top;
    for (std::string_view letters : rows) {
        bool placed = false;  // whether the cursor stands where the next letter goes
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const ArtGlyph* glyph = nullptr;
            // The scan keeps the last match, so if the legend repeats a letter the later glyph
            // wins; a blank never matches, even if the legend lists one.
            for (const ArtGlyph& candidate : legend) {
                if (candidate.letter == letters[i] && letters[i] != ' ') glyph = &candidate;
            }
            if (glyph == nullptr) {
                // A gap clears placed, so the next glyph gets its own cursor move and the skipped
                // cells keep what the screen held.
                placed = false;
                continue;
            }
            // Each written character moves the cursor one cell, so a run of glyphs needs only one
            // move. In the row "ab c", the code moves to left, writes two glyphs, then moves to
            // left+3.
            if (!placed) At(row, left + static_cast<int>(i));
            placed = true;
            Color(glyph->foreground, glyph->background);
            ansi_ += static_cast<char>(glyph->character);
        }
        ++row;
    }
    return *this;
}

AnsiPicture& AnsiPicture::BigLetters(int top, int left, std::string_view text, const int (&rowColors)[7]) {
    for (int line = 0; line < 7; ++line) {
        // Each of the seven lines gets its own cursor move and colour, then draws one glyph row of
        // every letter in the text.
        At(top + line, left).Color(rowColors[line]);
        for (char letter : text) {
            const BigGlyph* glyph = FindBigGlyph(letter);
            if (glyph == nullptr) continue;
            for (const char* dot = glyph->rows[line]; *dot != '\0'; ++dot) {
                ansi_ += *dot == '#' ? static_cast<char>(kFullBlock) : ' ';
            }
            // The gap follows every letter found, the last one included, so "DH" ends with a
            // trailing blank column.
            ansi_ += ' ';  // the gap between two letters
        }
    }
    return *this;
}

AnsiPicture& AnsiPicture::Reset() {
    ansi_ += "\x1b[0m";
    // Set to -1 so that the next Color with a real colour always sends its sequence.
    foreground_ = background_ = -1;
    blink_ = false;
    return *this;
}

}  // namespace dh3
