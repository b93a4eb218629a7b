#include "common/map_store.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

std::unique_ptr<std::vector<MapCell>> store;

bool OnMap(int row, int column) {
    return row >= 1 && row <= kMapRowCount && column >= 1 && column <= kMapColumnCount;
}

MapCell& Square(int row, int column) {
    if (!store) InitMapStore();
    return (*store)[static_cast<std::size_t>((row - 1) * kMapColumnCount + (column - 1))];
}

}  // namespace

void InitMapStore() {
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
    // One read of the whole file: the map is loaded at the start of every visit.
    int error = 0;
    auto content = ReadWholeFile(kMapFileName, &error);
    if (!content) ThrowRunTimeError(error, kMapFileName);
    const std::size_t needed = static_cast<std::size_t>(kMapRowCount * kMapColumnCount) * MapCell::kSize;
    if (content->size() < needed) ThrowRunTimeError(kDiskReadError, kMapFileName);
    MapCellBytes bytes;
    const std::uint8_t* next = reinterpret_cast<const std::uint8_t*>(content->data());
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            std::copy_n(next, MapCell::kSize, bytes.begin());
            next += MapCell::kSize;
            PutCell(DecodeMapCell(bytes), row, column);
        }
    }
}

void SaveMap() {
    std::vector<std::uint8_t> content;
    content.reserve(kMapRowCount * kMapColumnCount * MapCell::kSize);
    MapCell cell;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            GetCell(cell, row, column);
            MapCellBytes bytes = EncodeMapCell(cell);
            content.insert(content.end(), bytes.begin(), bytes.end());
        }
    }
    ReplaceFile(kMapFileName, content);
}

}  // namespace dh3
