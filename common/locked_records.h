#pragma once
// The records several programs change at the same moment (a player, a square of the map, a camp),
// each read fresh under a lock of its own and written back before the lock goes. Take them in the
// order players (lower number first), squares, camps; whoever follows that order never waits for
// someone who waits for him. While a record is held, the same program must not read it by another
// way (that read would wait for the holder).

#include <algorithm>
#include <cstdint>

#include "common/camp_file.h"
#include "common/camp_record.h"
#include "common/map_cell.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "common/player_record.h"
#include "platform/record_file.h"

namespace dh3 {

template <class Record, class Bytes, Record (*Decode)(const Bytes&), Bytes (*Encode)(const Record&)>
class LockedOf {
  public:
    LockedOf(const char* fileName, std::int64_t number) : held_(fileName, Record::kSize, number) {
        Bytes bytes;
        std::copy_n(held_.Bytes().begin(), Record::kSize, bytes.begin());
        value_ = Decode(bytes);
    }
    Record& operator*() { return value_; }
    Record* operator->() { return &value_; }
    const Record& Value() const { return value_; }
    // One positioned write of the whole record; the lock stays until the record is let go.
    void Write() {
        const Bytes bytes = Encode(value_);
        std::copy(bytes.begin(), bytes.end(), held_.Bytes().begin());
        held_.Write();
    }

  private:
    LockedRecord held_;
    Record value_;
};

class LockedPlayer : public LockedOf<PlayerRecord, PlayerBytes, DecodePlayer, EncodePlayer> {
  public:
    explicit LockedPlayer(int number) : LockedOf(kPlayerFileName, number), number_(number) {}
    int Number() const { return number_; }

  private:
    int number_;
};

class LockedSquare : public LockedOf<MapCell, MapCellBytes, DecodeMapCell, EncodeMapCell> {
  public:
    LockedSquare(int row, int column) : LockedOf(kMapFileName, SquareNumber(row, column)) {}
};

class LockedCamp : public LockedOf<CampRecord, CampBytes, DecodeCamp, EncodeCamp> {
  public:
    explicit LockedCamp(int number) : LockedOf(kCampFileName, number) {}
};

}  // namespace dh3
