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

}  // namespace dh3
