/*
 * Builds and parses player records byte by byte at fixed offsets, apart from the program's own
 * record code. EncodePlayer starts from an all-zero record and writes each field with PutString or
 * PutLittleEndian, and DecodePlayer reads the same offsets back with GetString and
 * GetLittleEndian. Because both share one table of offsets, a record that is encoded and then
 * decoded gives back equal fields whenever every string fits its field.
 */
#include "tests/e2e/player_bytes.h"

#include <stdexcept>

namespace dh3::e2e {
namespace {

// A string's length byte sits at offset and its characters follow, so a field takes maxLength + 1
// bytes: the user name fills 0 to 32, and the alias starts at 33.
struct StringField {
    std::size_t offset;
    std::size_t maxLength;
};
constexpr StringField kUserName{0, 32};
constexpr StringField kAlias{33, 32};
constexpr StringField kLastDateOn{66, 10};
constexpr std::size_t kGold = 77, kCreatedFlag = 81, kKilled = 82, kTurns = 83, kMen = 85, kXPosition = 89,
                      kYPosition = 91;
// Each news line takes 79 bytes (93 + 79 = 172, and so on), so the fifth ends at 409 + 79 = 488,
// the record size.
constexpr StringField kNews[5] = {{93, 78}, {172, 78}, {251, 78}, {330, 78}, {409, 78}};

// Writes the length byte, then overwrites exactly text.size() bytes, so the record keeps its size
// and the rest of the field stays zero in a fresh record. Text that is too long throws instead of
// spilling into the next field.
void PutString(std::string& record, StringField field, const std::string& text) {
    if (text.size() > field.maxLength) throw std::invalid_argument("too long for its field: " + text);
    record[field.offset] = static_cast<char>(text.size());
    record.replace(field.offset + 1, text.size(), text);
}

// Stores the lowest byte first: 1000 (0x3E8) becomes E8 03 00 00. Negative values arrive already
// made unsigned, so -1 in two bytes is FF FF.
void PutLittleEndian(std::string& record, std::size_t offset, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        record[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The length is clamped to maxLength, so a length byte of 255 in the alias still yields at most 32
// characters. at() throws when the length byte lies past the end.
std::string GetString(const std::string& bytes, std::size_t base, StringField field) {
    std::size_t length = static_cast<unsigned char>(bytes.at(base + field.offset));
    return bytes.substr(base + field.offset + 1, std::min(length, field.maxLength));
}

// Each char goes through unsigned char first, so a byte such as 0xE8 adds 232 instead of
// sign-extending into the high bits.
std::uint32_t GetLittleEndian(const std::string& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(
                     static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i))))
                 << (8 * i);
    }
    return value;
}

}  // namespace

std::string EncodePlayer(const PlayerFields& player) {
    std::string record(kPlayerRecordSize, '\0');
    PutString(record, kUserName, player.userName);
    PutString(record, kAlias, player.alias);
    PutString(record, kLastDateOn, player.lastDateOn);
    PutLittleEndian(record, kGold, static_cast<std::uint32_t>(player.gold), 4);
    record[kCreatedFlag] = static_cast<char>(player.createdFlag);
    record[kKilled] = static_cast<char>(player.killed);
    PutLittleEndian(record, kTurns, static_cast<std::uint16_t>(player.turns), 2);
    PutLittleEndian(record, kMen, static_cast<std::uint32_t>(player.men), 4);
    PutLittleEndian(record, kXPosition, static_cast<std::uint16_t>(player.xPosition), 2);
    PutLittleEndian(record, kYPosition, static_cast<std::uint16_t>(player.yPosition), 2);
    for (int i = 0; i < 5; ++i) PutString(record, kNews[i], player.news[i]);
    return record;
}

PlayerFields DecodePlayer(const std::string& bytes, std::size_t offset) {
    if (bytes.size() < offset + kPlayerRecordSize) throw std::out_of_range("no whole record at that offset");
    PlayerFields player;
    player.userName = GetString(bytes, offset, kUserName);
    player.alias = GetString(bytes, offset, kAlias);
    player.lastDateOn = GetString(bytes, offset, kLastDateOn);
    player.gold = static_cast<std::int32_t>(GetLittleEndian(bytes, offset + kGold, 4));
    player.createdFlag = static_cast<std::uint8_t>(bytes[offset + kCreatedFlag]);
    player.killed = static_cast<std::uint8_t>(bytes[offset + kKilled]);
    // The unsigned value converts back to signed: bytes FF FF give 65535 and then turns -1.
    player.turns = static_cast<std::int16_t>(GetLittleEndian(bytes, offset + kTurns, 2));
    player.men = static_cast<std::int32_t>(GetLittleEndian(bytes, offset + kMen, 4));
    player.xPosition = static_cast<std::int16_t>(GetLittleEndian(bytes, offset + kXPosition, 2));
    player.yPosition = static_cast<std::int16_t>(GetLittleEndian(bytes, offset + kYPosition, 2));
    for (int i = 0; i < 5; ++i) player.news[i] = GetString(bytes, offset, kNews[i]);
    return player;
}

// The one-byte fields go through int so they print as numbers, not as characters.
void PrintTo(const PlayerFields& player, std::ostream* out) {
    *out << "{\"" << player.userName << "\" alias \"" << player.alias << "\" " << player.lastDateOn
         << " gold " << player.gold << " created " << int{player.createdFlag} << " killed "
         << int{player.killed} << " turns " << player.turns << " men " << player.men << " at "
         << player.xPosition << "," << player.yPosition << " news";
    for (const std::string& line : player.news) *out << " \"" << line << "\"";
    *out << "}";
}

}  // namespace dh3::e2e
