/*
 * Reads and patches single records of the game's map and camp files by byte offset, without the
 * game's own record code. Squares are 53-byte records placed by SquareOffset from a 1-based row
 * and column, 79 squares to a row. Number and PutNumber turn 2- or 4-byte little-endian fields
 * into integers and back. Each write reads the whole map, copies out the one square, patches its
 * fields and hands that copy to ReplaceSquare, which writes only those 53 bytes. CampsOf walks the
 * camp file in 76-byte steps.
 */
#include "tests/e2e/square_bytes.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace dh3::e2e {
namespace {

constexpr std::size_t kSquareSize = 53;
constexpr std::size_t kCampSize = 76;

// Row and column count from 1; for example, row 10, column 1 gives (9 * 79 + 0) * 53 = 37683.
std::size_t SquareOffset(int row, int column) {
    return (static_cast<std::size_t>(row - 1) * 79 + static_cast<std::size_t>(column - 1)) * kSquareSize;
}

// at() throws std::out_of_range past the end. A 2-byte field is sign-extended through int16_t, so
// bytes FF FF give -1, not 65535.
std::int32_t Number(const std::string& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(
                     static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i))))
                 << (8 * i);
    }
    return width == 2 ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
}

// Writes the low byte first and drops anything above the field's width; operator[] does no bounds
// check, so the offset must lie inside the record.
void PutNumber(std::string& bytes, std::size_t offset, std::int32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] =
            static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

void ReplaceSquare(const GameDirectory& game, int row, int column, const std::string& record) {
    // Opening for both reading and writing keeps the file's length and contents, so only the
    // record's bytes change.
    std::fstream file(game.Path() / "DH3MAP.DAT", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(SquareOffset(row, column)));
    file.write(record.data(), static_cast<std::streamsize>(record.size()));
    // The stream is checked after the write, so a failed open, seek or write all end in this
    // exception.
    if (!file) throw std::runtime_error("cannot change the map file");
}

}  // namespace

SquareFields ReadSquareOf(const std::string& map, int row, int column) {
    const std::size_t at = SquareOffset(row, column);
    SquareFields square;
    square.gold = Number(map, at + 5, 4);
    square.campNumber = Number(map, at + 9, 4);
    square.guardOwner = static_cast<std::int16_t>(Number(map, at + 13, 2));
    square.guardMen = Number(map, at + 15, 4);
    return square;
}

SquareFields ReadSquareOf(const GameDirectory& game, int row, int column) {
    return ReadSquareOf(game.Read("DH3MAP.DAT"), row, column);
}

void WriteSquareOf(const GameDirectory& game, int row, int column, const SquareFields& square) {
    // The record is copied whole, so bytes these fields do not cover, such as the exits, keep
    // their values.
    std::string record = game.Read("DH3MAP.DAT").substr(SquareOffset(row, column), kSquareSize);
    PutNumber(record, 5, square.gold, 4);
    PutNumber(record, 9, square.campNumber, 4);
    PutNumber(record, 13, square.guardOwner, 2);
    PutNumber(record, 15, square.guardMen, 4);
    ReplaceSquare(game, row, column, record);
}

void WriteExitsOf(const GameDirectory& game, int row, int column, const SquareExits& exits) {
    std::string record = game.Read("DH3MAP.DAT").substr(SquareOffset(row, column), kSquareSize);
    record[1] = static_cast<char>(exits.up);
    record[2] = static_cast<char>(exits.down);
    record[3] = static_cast<char>(exits.right);
    record[4] = static_cast<char>(exits.left);
    ReplaceSquare(game, row, column, record);
}

std::vector<CampFields> CampsOf(const GameDirectory& game) {
    const std::string bytes = game.Read("DH3CAMP.DAT");
    std::vector<CampFields> camps;
    // A trailing piece shorter than a whole camp is ignored.
    for (std::size_t at = 0; at + kCampSize <= bytes.size(); at += kCampSize) {
        CampFields camp;
        // The first byte gives the name's length, capped at 32; the name's bytes follow it.
        camp.name = bytes.substr(at + 1, std::min<std::size_t>(static_cast<unsigned char>(bytes[at]), 32));
        camp.men = Number(bytes, at + 37, 4);
        camp.owner = static_cast<std::int16_t>(Number(bytes, at + 41, 2));
        camps.push_back(camp);
    }
    return camps;
}

}  // namespace dh3::e2e
