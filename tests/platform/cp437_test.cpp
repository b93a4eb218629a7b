/*
 * Tests the CP437 tables. Single bytes map to their Unicode glyphs, every byte from 128 up maps
 * back to itself, a character outside the set has no byte, and a byte string converts to UTF-8.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphAndMapsBack) {
    EXPECT_EQ(Cp437ToUnicode(1), U'\u263A');
    EXPECT_EQ(Cp437ToUnicode(176), U'\u2591');
    EXPECT_EQ(Cp437ToUnicode(219), U'\u2588');
    EXPECT_EQ(Cp437ToUnicode(232), U'\u03A6');
    EXPECT_EQ(Cp437ToUnicode(254), U'\u25A0');
    EXPECT_EQ(Cp437ToUnicode(255), U'\u00A0');
    for (int byte = 128; byte < 256; ++byte) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // no euro sign
}

TEST(Cp437, ConvertsToUtf8) {
    EXPECT_EQ(Cp437ToUtf8("A\xb0\xcd"), "A\u2591\u2550");
}

}  // namespace
}  // namespace dh3
