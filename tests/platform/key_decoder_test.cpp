#include "platform/key_decoder.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

std::string Decode(std::string_view bytes, bool thenTimeout = true) {
    KeyDecoder decoder;
    std::string keys;
    decoder.Feed(bytes, keys);
    if (thenTimeout) decoder.Timeout(keys);
    return keys;
}

std::string Extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

TEST(KeyDecoder, TerminalKeysBecomePcKeys) {
    struct Case {
        std::string bytes;
        std::string keys;
    };
    const Case cases[] = {
        {"\r", "\r"},
        {"\n", "\r"},
        {"\r\n", "\r"},  // one Enter
        {"\r\r", "\r\r"},
        {"\x7f", "\b"},
        {"\b", "\b"},
        {"\x1b", "\x1b"},  // ESC alone
        {"\x1b[A", Extended(72)},
        {"\x1bOB", Extended(80)},
        {"\x1b[D", Extended(75)},
        {"\x1b[C", Extended(77)},
        {"\x1b[1;5A", Extended(72)},
        {"\x1b[H", Extended(71)},
        {"\x1b[4~", Extended(79)},
        {"\x1b[5~", Extended(73)},
        {"\x1b[6~", Extended(81)},
        {"\x1b[2~", Extended(82)},
        {"\x1b[3~", Extended(83)},
        {"\x1bOP", Extended(59)},
        {"\x1b[[E", Extended(63)},
        {"\x1b[15~", Extended(63)},
        {"\x1b[21~", Extended(68)},
        {"\x1b"
         "c",
         Extended(46)},  // Alt-C
        {"\x1b"
         "D",
         Extended(32)},  // Alt-D
        {"\x1b"
         "f",
         Extended(33)},
        {"\x1b"
         "h",
         Extended(35)},
        {"\x1b"
         "i",
         Extended(23)},
        {"\x1b"
         "e",
         Extended(18)},
        {"\xc3\xa9", "\x82"},      // é in UTF-8 is CP437 130
        {"\xe2\x96\x91", "\xb0"},  // light shade
        {"a\x1b[Zb", "ab"},        // an unknown sequence is dropped
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes: " << c.bytes.substr(1);
}

TEST(KeyDecoder, ABrokenOrOverlongSequenceIsDroppedAndWhatBrokeItIsAKey) {
    struct Case {
        std::string bytes;
        std::string keys;
    };
    const std::string digits(40, '1');
    const Case cases[] = {
        {"\x1b[\r", "\r"},  // the Enter was lost in the sequence it broke off
        {"\x1b[25\rx", "\rx"},
        {"\x1bO\r", "\r"},
        {"\x1b[[\r", "\r"},
        {"\x1b[3\x7f", "\b"},
        {std::string("\x1b[\x01\x00", 4) + "25~", std::string("\x01\x00", 2) + "25~"},
        {"\x1b[1\x1b[A", Extended(72)},                     // ESC starts the next key
        {"\x1b[99999999999999999999~x", "x"},               // a number beyond every key's
        {"\x1b[" + digits + "A", digits.substr(30) + "A"},  // no key is that long: 32 bytes, then dropped
        {"\xe9\r", "\xe9\r"},  // nor is an Enter lost in a UTF-8 character it breaks off
        {"\xf3\xbc\r", "\xf3\xbc\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.bytes, false), c.keys) << "bytes: " << c.bytes.substr(1);
        EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes: " << c.bytes.substr(1);
    }
}

TEST(KeyDecoder, AnUnfinishedSequenceWaitsForItsRest) {
    KeyDecoder decoder;
    std::string keys;
    decoder.Feed("x\x1b[", keys);
    EXPECT_EQ(keys, "x");
    EXPECT_TRUE(decoder.Pending());
    decoder.Feed("B", keys);
    EXPECT_EQ(keys, "x" + Extended(80));
    decoder.Feed("\xe2\x96", keys);
    decoder.Feed("\x93", keys);
    EXPECT_EQ(keys, "x" + Extended(80) + "\xb2");
}

}  // namespace
}  // namespace dh3
