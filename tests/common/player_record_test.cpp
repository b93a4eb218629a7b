/*
 * Pins the 488-byte layout of a player record: each field at its offset, integers little-endian,
 * texts as a length byte followed by their characters. EncodePlayer and DecodePlayer must invert
 * each other, including the bytes that sit unused behind a short text. Assigning a text cuts it to
 * its field's width.
 */
#include "common/player_record.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

TEST(PlayerRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    PlayerRecord player;
    player.UserName = "Dusty Trails";
    player.Alias = "Kid";
    player.LastDateOn = "03/05/26";
    player.Gold = 0x01020304;
    player.CreatedFlag = 1;
    player.Killed = true;
    player.Turns = -2;
    player.Men = 50;
    player.XPosition = 10;
    player.YPosition = 79;
    player.News1 = "Nothing.";
    player.News5 = "last";
    PlayerBytes bytes = EncodePlayer(player);
    EXPECT_EQ(bytes.size(), 488u);
    // Byte 0 is UserName's length, 12, and its characters follow from byte 1.
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(std::string(&bytes[1], &bytes[13]), "Dusty Trails");
    // Alias's length byte sits at 33, right after UserName's 1 + 32 bytes.
    EXPECT_EQ(bytes[33], 3);
    EXPECT_EQ(bytes[66], 8);
    EXPECT_EQ(std::string(&bytes[67], &bytes[75]), "03/05/26");
    // Gold takes bytes 77 to 80, lowest byte first: 0x04 at 77 and 0x01 at 80.
    EXPECT_EQ(bytes[77], 0x04);
    EXPECT_EQ(bytes[80], 0x01);
    EXPECT_EQ(bytes[81], 1);
    EXPECT_EQ(bytes[82], 1);
    // Turns is two bytes: -2 is stored as FE FF.
    EXPECT_EQ(bytes[83], 0xFE);
    EXPECT_EQ(bytes[84], 0xFF);
    EXPECT_EQ(bytes[85], 50);
    EXPECT_EQ(bytes[89], 10);
    EXPECT_EQ(bytes[91], 79);
    // News1's length byte is at 93; the News fields are 79 bytes apart, a length byte and 78
    // characters each, so News5's is at 409.
    EXPECT_EQ(bytes[93], 8);
    EXPECT_EQ(bytes[409], 4);
    EXPECT_EQ(DecodePlayer(bytes), player);
}

TEST(PlayerRecord, BytesAfterATextAreKeptAsRead) {
    PlayerBytes bytes{};
    // Fills every byte with a pattern, so that any byte Decode/Encode drops or rewrites shows up
    // in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    bytes[0] = 3;  // "UserName" of 3 characters, 29 bytes of leftovers behind it
    // The length bytes are set to values that fit their fields; the pattern's own values there
    // could exceed them.
    bytes[33] = 32;
    bytes[66] = 10;
    // These are the length bytes of News1 to News5.
    for (std::size_t offset : {93u, 172u, 251u, 330u, 409u}) bytes[offset] = 5;
    // The Killed byte is made 1, a value its bool field can carry back.
    bytes[82] = 1;
    EXPECT_EQ(EncodePlayer(DecodePlayer(bytes)), bytes);

    PlayerRecord player = DecodePlayer(bytes);
    player.UserName = "Al";  // a new text leaves nothing of the old one behind it
    PlayerBytes changed = EncodePlayer(player);
    EXPECT_EQ(changed[0], 2);
    // Bytes 3 to 32, behind "Al" and up to the end of UserName's field, are all zeroed; none of
    // the old bytes remain.
    EXPECT_EQ(std::vector<int>(changed.begin() + 3, changed.begin() + 33), std::vector<int>(30, 0));
    EXPECT_EQ(changed[33], bytes[33]);  // the next field is untouched
}

TEST(PlayerRecord, TextsAreCutToTheirFields) {
    PlayerRecord player;
    player.UserName = std::string(40, 'N');
    player.News1 = std::string(78, 'a') + "bc";
    // UserName holds at most 32 characters, and the rest are dropped on assignment.
    EXPECT_EQ(player.UserName.Text(), std::string(32, 'N'));
    // News1 holds 78 characters, so the trailing "bc" is lost.
    EXPECT_EQ(player.News1.Text(), std::string(78, 'a'));
}

}  // namespace
}  // namespace dh3
