/*
 * Holds the whole map as one heap vector of squares in row order, created on first use, and moves
 * it to and from the map file. LoadMap decodes the file into the store square by square;
 * MapFileBytes and SaveMap go the other way. SquareNumber, ReadSquare and MapFileNamesCamp work on
 * the file itself rather than the store.
 */
#include "common/map_store.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

// Null until InitMapStore or the first Square call; after ReleaseMapStore the next access starts
// again from default squares.
std::unique_ptr<std::vector<MapCell>> store;
constexpr std::size_t kMapFileSize =
    static_cast<std::size_t>(kMapRowCount * kMapColumnCount) * MapCell::kSize;

MapCell& Square(int row, int column) {
    if (!store) InitMapStore();
    // Rows and columns count from 1: row 2, column 1 is index 79. GetCell and PutCell test OnMap
    // before calling.
    return (*store)[static_cast<std::size_t>((row - 1) * kMapColumnCount + (column - 1))];
}

}  // namespace

bool OnMap(int row, int column) {
    return row >= 1 && row <= kMapRowCount && column >= 1 && column <= kMapColumnCount;
}

void InitMapStore() {
    // Every square starts as a default MapCell; a second call discards the store held so far.
    store = std::make_unique<std::vector<MapCell>>(kMapRowCount * kMapColumnCount);
}

void ReleaseMapStore() {
    store.reset();
}

void GetCell(MapCell& cell, int row, int column) {
    if (OnMap(row, column)) cell = Square(row, column);
}

void PutCell(const MapCell& cell, int row, int column) {
    if (OnMap(row, column)) Square(row, column) = cell;
}

void LoadMap() {
    // One read of the whole file: about 92 KB, read before every screen that shows squares.
    std::string content;
    int error = ReadRecordFile(kMapFileName, content);
    if (error != 0) ThrowRunTimeError(error, kMapFileName);
    // Fewer than 1738 x 53 = 92114 bytes cannot fill every square; bytes beyond that are ignored.
    if (content.size() < kMapFileSize) ThrowRunTimeError(kDiskReadError, kMapFileName);
    MapCellBytes bytes;
    const std::uint8_t* next = reinterpret_cast<const std::uint8_t*>(content.data());
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            std::copy_n(next, MapCell::kSize, bytes.begin());
            next += MapCell::kSize;
            // File order is row order, the same order SquareNumber numbers the records in.
            PutCell(DecodeMapCell(bytes), row, column);
        }
    }
}

void SaveMap() {
    ReplaceFile(kMapFileName, MapFileBytes());
}

std::vector<std::uint8_t> MapFileBytes() {
    std::vector<std::uint8_t> content;
    // Reserving the full 92114 bytes up front avoids regrowing the vector while 1738 records are
    // appended.
    content.reserve(kMapRowCount * kMapColumnCount * MapCell::kSize);
    MapCell cell;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            // Every row and column here is on the map, so GetCell always fills the cell.
            GetCell(cell, row, column);
            MapCellBytes bytes = EncodeMapCell(cell);
            content.insert(content.end(), bytes.begin(), bytes.end());
        }
    }
    return content;
}

int SquareNumber(int row, int column) {
    if (!OnMap(row, column)) ThrowRunTimeError(kRangeCheckError, kMapFileName);
    // Row 1 column 1 is square 1 and row 22 column 79 is square 1738; record numbers of the map
    // file take this form.
    return (row - 1) * kMapColumnCount + column;
}

MapCell ReadSquare(int row, int column) {
    MapCellBytes bytes;
    // Reads one record from the file, not the store, so it sees changes other programs made since
    // LoadMap.
    int error = ReadRecordAt(kMapFileName, SquareNumber(row, column), bytes);
    if (error != 0) ThrowRunTimeError(error, kMapFileName);
    return DecodeMapCell(bytes);
}

bool MapFileNamesCamp(int campNumber) {
    // Read without a lock: a program that holds a square may ask this. Only a builder holding the
    // camp file's lock changes which camp a square names, so a square half written by someone else
    // meanwhile still shows the camp number it had.
    int error = 0;
    auto content = ReadWholeFile(kMapFileName, &error);
    if (!content) ThrowRunTimeError(error, kMapFileName);
    MapCellBytes bytes;
    // Only whole records are compared; a partial record at the end is skipped, and the loop stops
    // at the first square naming the camp.
    for (std::size_t offset = 0; offset + MapCell::kSize <= content->size(); offset += MapCell::kSize) {
        std::copy_n(reinterpret_cast<const std::uint8_t*>(content->data()) + offset, MapCell::kSize,
                    bytes.begin());
        if (DecodeMapCell(bytes).CampNumber == campNumber) return true;
    }
    return false;
}

}  // namespace dh3
