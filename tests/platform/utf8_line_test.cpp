// The caller's line to a UTF-8 terminal: code page 437 out as UTF-8 with the control sequences
// untouched, however the door's writes cut them, and UTF-8 keys in as the code page's bytes.

#include "platform/utf8_line.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scripted_line.h"

namespace dh3 {
namespace {

// The text converted by the C library's iconv, nullopt when it is not valid in `from`.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view text) {
    iconv_t converter = ::iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text);
    std::string out(in.size() * 4 + 4, '\0');
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

bool ValidUtf8(std::string_view text) {
    return Iconv("UTF-32LE", "UTF-8", text).has_value();
}

class Utf8LineTest : public ::testing::Test {
  protected:
    Utf8LineTest() {
        auto scripted = std::make_unique<testing::ScriptedLine>();
        carrier = scripted.get();
        line = std::make_unique<Utf8Line>(std::move(scripted));
    }

    // What the caller's terminal gets for the door's writes.
    std::string Sent(const std::vector<std::string>& writes) {
        for (const std::string& write : writes) line->Send(write);
        return carrier->TakeSent();
    }
    // The keys the door reads for what the caller typed.
    std::string Keys() {
        std::string keys;
        std::uint8_t key = 0;
        while (line->ReadByte(key)) keys += static_cast<char>(key);
        return keys;
    }

    testing::ScriptedLine* carrier = nullptr;
    std::unique_ptr<Utf8Line> line;
};

TEST_F(Utf8LineTest, TheCodePageGoesOutAsItsGlyphsAndControlsAsTheyAre) {
    struct Case {
        std::vector<std::string> writes;
        std::string sent;
    };
    const Case cases[] = {
        {{"A\xb0\xb1\xb2\xdb\xdc\xdf"}, "A\u2591\u2592\u2593\u2588\u2584\u2580"},  // shades and blocks
        {{"\xc9\xcd\xbb\xba\xc8\xbc\xda\xc4\xbf\xb3"},
         "\u2554\u2550\u2557\u2551\u255a\u255d\u250c\u2500\u2510\u2502"},
        {{"Jos\x82 \xab"}, "Jos\u00e9 \u00bd"},
        {{"\x1b[1;33m\xdb\x1b[0;37m"}, "\x1b[1;33m\u2588\x1b[0;37m"},
        {{"\x1b[2J\x1b[H\x1b[12;40H\x1b[K\x1b[s\x1b[u"}, "\x1b[2J\x1b[H\x1b[12;40H\x1b[K\x1b[s\x1b[u"},
        // A sequence cut between writes anywhere: after ESC, after [, in its numbers, before its end.
        {{"\x1b", "[1;33m\xdb"}, "\x1b[1;33m\u2588"},
        {{"\x1b[", "1;33m\xdb"}, "\x1b[1;33m\u2588"},
        {{"\x1b[1;", "33", "m\xdb"}, "\x1b[1;33m\u2588"},
        {{"\x1b[1;33", "m", "\xdb"}, "\x1b[1;33m\u2588"},
        // The letter that ends a sequence is its own; the one after it is text again.
        {{"\x1b[2J", "J\xdb"}, "\x1b[2JJ\u2588"},
        // The other ESC sequences: save and restore the cursor, the character set.
        {{"\x1b", "7\xdb\x1b", "8"},
         "\x1b"
         "7\u2588\x1b"
         "8"},
        {{"\x1b(B\xdb"}, "\x1b(B\u2588"},
        // The bytes a terminal acts on.
        {{std::string("\a\b\t\r\n\x0c", 6) + std::string(1, '\0')},
         std::string("\a\b\t\r\n\x0c", 6) + std::string(1, '\0')},
        // The glyphs below 32 and DEL that the game writes in its text: the menu's bars, the map's
        // marker, the light bar's pointers, the arrows.
        {{"\x16\x16 (?=Help) \x16\x16"}, "\u25ac\u25ac (?=Help) \u25ac\u25ac"},
        {{"\x01\x10\x11\x1e\x1f\x7f"}, "\u263a\u25ba\u25c4\u25b2\u25bc\u2302"},
        // A sequence broken off by a byte that cannot be part of it: the byte is text.
        {{"\x1b[1", "\xdb"}, "\x1b[1\u2588"},
        {{"\x1b\xdb"}, "\x1b\u2588"},
        {{"\x1b[1\x1b[0m\xdb"}, "\x1b[1\x1b[0m\u2588"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.writes));
        EXPECT_EQ(Sent(c.writes), c.sent);
    }
}

TEST_F(Utf8LineTest, EveryPrintableByteIsTheCharacterIconvKnowsForCodePage437) {
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F) continue;  // iconv leaves DEL a control; the PC's font draws a house
        const std::string cp437(1, static_cast<char>(byte));
        EXPECT_EQ(Sent({cp437}), Iconv("UTF-8", "CP437", cp437).value()) << byte;
    }
}

TEST_F(Utf8LineTest, WhateverTheDoorWritesTheCallerGetsValidUtf8) {
    // Every byte after every way a sequence may stand when it comes.
    for (const char* before : {"", "\x1b", "\x1b[", "\x1b[1;", "\x1b(", "A"}) {
        for (int byte = 0; byte < 256; ++byte) {
            const std::string sent = Sent({before, std::string(1, static_cast<char>(byte)), "\xdb"});
            EXPECT_TRUE(ValidUtf8(sent)) << ::testing::PrintToString(sent);
            EXPECT_TRUE(sent.ends_with("\u2588")) << ::testing::PrintToString(sent);
        }
    }
}

TEST_F(Utf8LineTest, ASequenceCutAnywhereGoesOutAsWhenWrittenWhole) {
    const std::string screen =
        "\x1b[2J\x1b[H\x1b[1;33;44m\xc9\xcd\xcd\xbb\r\n\x1b[0;37m\xba\xb0\xb1\xb2\xba\x1b[5;10H\x01\x1b[K";
    const std::string whole = Sent({screen});
    ASSERT_EQ(Iconv("CP437", "UTF-8", whole.substr(0, whole.find("\u263a"))),
              screen.substr(0, screen.find('\x01')));  // the glyphs read back as the code page
    for (std::size_t cut = 1; cut < screen.size(); ++cut) {
        EXPECT_EQ(Sent({screen.substr(0, cut), screen.substr(cut)}), whole) << "cut at " << cut;
    }
    std::vector<std::string> bytes;
    for (char c : screen) bytes.emplace_back(1, c);
    EXPECT_EQ(Sent(bytes), whole);
}

TEST_F(Utf8LineTest, Utf8KeysAreReadAsTheCodePagesCharacters) {
    struct Case {
        std::string typed;
        std::string keys;
    };
    const Case cases[] = {
        {"Jane\r", "Jane\r"},
        {"\u00e9", "\x82"},  // é
        {"Jos\u00e9\r", "Jos\x82\r"},
        {"\u00c7\u00fc\u00f1\u00bd", "\x80\x81\xa4\xab"},
        {"\u2591\u2588", "\xb0\xdb"},
        {"\x1b[A", "\x1b[A"},  // an arrow key stays the bytes the door knows
        // A character the code page lacks is no key: the euro sign, an emoji, a C1 control.
        {"a\u20ac\U0001F600\u0085b", "ab"},
        // Bytes that are no UTF-8 (a terminal that sends code page 437 after all) are taken as they
        // are; a start that the next byte does not continue is one byte, and that byte another.
        {"\x82\xb0", "\x82\xb0"},
        {"\xc3"
         "A",
         "\xc3"
         "A"},
        {"\xe2\x96\r", "\xe2\x96\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.typed));
        carrier->Type(c.typed);
        EXPECT_EQ(Keys(), c.keys);
    }
}

TEST_F(Utf8LineTest, ACharacterWhoseRestHasYetToComeWaits) {
    carrier->Type("\xe2\x96");  // the first two bytes of a light shade
    EXPECT_FALSE(line->ByteReady());
    carrier->Type("\x91");
    EXPECT_TRUE(line->ByteReady());
    EXPECT_EQ(Keys(), "\xb0");
}

TEST_F(Utf8LineTest, EverythingElseIsTheCarryingLines) {
    EXPECT_TRUE(line->Open());
    EXPECT_TRUE(carrier->opened);
    line->SetBaud(19200);
    EXPECT_EQ(carrier->baud, 19200);
    line->Flush();
    EXPECT_EQ(carrier->flushes, 1);
    line->Purge();
    EXPECT_EQ(carrier->purges, 1);
    EXPECT_FALSE(line->CarrierLost());
    carrier->carrierLost = true;
    EXPECT_TRUE(line->CarrierLost());
    EXPECT_EQ(line->WaitFd(), carrier->WaitFd());
    line->Close();
    EXPECT_TRUE(carrier->closed);
}

}  // namespace
}  // namespace dh3
