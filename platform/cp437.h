#pragma once
// Code page 437, the PC's character set, and its Unicode glyphs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dh3 {

// The glyph the PC shows for a byte; 0-31 and 127 are the graphic glyphs of the text-mode font.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is the code point, if the code page has one. ASCII maps to itself.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

void AppendUtf8(std::string& out, char32_t codePoint);

// Converts CP437 text to UTF-8, every byte as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// Whether a terminal acts on the byte rather than showing it: NUL, BEL, BS, TAB, LF, FF, CR and
// ESC. Every other byte below 32 is a glyph of the PC's font.
bool IsTerminalControl(std::uint8_t byte);

// The character at the front of UTF-8 bytes, as the code page's byte.
struct Utf8Character {
    std::size_t length = 0;            // the bytes it takes; 0 while the rest has yet to come
    std::optional<std::uint8_t> byte;  // none when the code page lacks the character
};
// Reads the character the bytes (not empty) begin with. ASCII is itself; so is a byte that cannot
// start a character, or a start that the next byte does not continue (that byte is then a
// character of its own).
Utf8Character Cp437FromUtf8Front(std::string_view bytes);

}  // namespace dh3
