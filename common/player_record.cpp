/*
 * Converts a player record to and from its 488 bytes, with every field at one of the fixed offsets
 * below, integers little-endian and strings as a length byte plus their capacity. Encode and
 * decode use the same offsets, so a record read and written back keeps its bytes, apart from a
 * killed byte other than 0 or 1.
 */
#include "common/player_record.h"

namespace dh3 {
namespace {
// Field offsets in the record.
constexpr std::size_t kUserName = 0;
// Each offset is the previous one plus that field's width: the user name takes 1 + 32 = 33 bytes.
constexpr std::size_t kAlias = 33;
// The date is a ShortString of 10, 11 bytes wide, so gold starts at 66 + 11 = 77.
constexpr std::size_t kLastDateOn = 66;
constexpr std::size_t kGold = 77;
constexpr std::size_t kCreatedFlag = 81;
constexpr std::size_t kKilled = 82;
constexpr std::size_t kTurns = 83;
constexpr std::size_t kMen = 85;
constexpr std::size_t kXPosition = 89;
constexpr std::size_t kYPosition = 91;
// Five news lines, each a ShortString of 78 and 79 bytes wide, end the record.
constexpr std::size_t kNews1 = 93;
constexpr std::size_t kNewsWidth = 79;
// 93 + 5 x 79 = 488: any change of offset or width that shifts the news lines stops the build
// here.
static_assert(kNews1 + 5 * kNewsWidth == PlayerRecord::kSize);
}  // namespace

PlayerBytes EncodePlayer(const PlayerRecord& player) {
    PlayerBytes bytes{};
    player.UserName.Encode(&bytes[kUserName]);
    player.Alias.Encode(&bytes[kAlias]);
    player.LastDateOn.Encode(&bytes[kLastDateOn]);
    WriteInt32(&bytes[kGold], player.Gold);
    bytes[kCreatedFlag] = player.CreatedFlag;
    // Decoding takes any nonzero byte as killed and encoding writes 1, so a stored 2 comes back as
    // 1.
    bytes[kKilled] = player.Killed ? 1 : 0;
    WriteInt16(&bytes[kTurns], player.Turns);
    WriteInt32(&bytes[kMen], player.Men);
    WriteInt16(&bytes[kXPosition], player.XPosition);
    WriteInt16(&bytes[kYPosition], player.YPosition);
    player.News1.Encode(&bytes[kNews1]);
    player.News2.Encode(&bytes[kNews1 + kNewsWidth]);
    player.News3.Encode(&bytes[kNews1 + 2 * kNewsWidth]);
    player.News4.Encode(&bytes[kNews1 + 3 * kNewsWidth]);
    player.News5.Encode(&bytes[kNews1 + 4 * kNewsWidth]);
    return bytes;
}

PlayerRecord DecodePlayer(const PlayerBytes& bytes) {
    PlayerRecord player;
    player.UserName.Decode(&bytes[kUserName]);
    player.Alias.Decode(&bytes[kAlias]);
    player.LastDateOn.Decode(&bytes[kLastDateOn]);
    player.Gold = ReadInt32(&bytes[kGold]);
    player.CreatedFlag = bytes[kCreatedFlag];
    player.Killed = bytes[kKilled] != 0;
    player.Turns = ReadInt16(&bytes[kTurns]);
    player.Men = ReadInt32(&bytes[kMen]);
    player.XPosition = ReadInt16(&bytes[kXPosition]);
    player.YPosition = ReadInt16(&bytes[kYPosition]);
    player.News1.Decode(&bytes[kNews1]);
    player.News2.Decode(&bytes[kNews1 + kNewsWidth]);
    player.News3.Decode(&bytes[kNews1 + 2 * kNewsWidth]);
    player.News4.Decode(&bytes[kNews1 + 3 * kNewsWidth]);
    player.News5.Decode(&bytes[kNews1 + 4 * kNewsWidth]);
    return player;
}

}  // namespace dh3
