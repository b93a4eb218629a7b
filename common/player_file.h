#pragma once
// DH3USER.DAT: the players, one 488-byte record each, numbered from 1. Every access opens and
// closes the file; a scan reads many records with each read.

#include <cstdint>
#include <functional>
#include <optional>

#include "common/player_record.h"
#include "platform/record_file.h"

namespace dh3 {

inline constexpr const char* kPlayerFileName = "DH3USER.DAT";

// Reads player `number`; 0, or the error of the open with the record left as it was.
int ReadPlayer(PlayerRecord& player, int number);
// Writes player `number`, creating the file when there is none.
void WritePlayer(const PlayerRecord& player, int number);
// Whether the player file holds player `number` (a square may name an owner it cannot supply).
bool PlayerExists(int number);

// The players read with each read of a scan (about a megabyte): a hundred thousand players take
// some fifty reads.
inline constexpr std::size_t kPlayerScanReadAhead = 2048;

// Reads the players in file order: each Next gives the next record and its number. A record is as
// the file held it when the read that brought it was made, up to `readAhead` records before it is
// given; a scan that waits for the caller between two records reads one at a time.
class PlayerFileScan {
  public:
    explicit PlayerFileScan(std::size_t readAhead = kPlayerScanReadAhead)
        : file_(kPlayerFileName, PlayerRecord::kSize), records_(file_, readAhead) {}
    // 0 when the file is open, else the error of the open.
    int Open();
    // The next record, or false at the end of the file; part of a record at the end is a read error.
    bool Next(PlayerRecord& player);
    int Number() const { return static_cast<int>(records_.Count()); }  // of the record just read
    void Close() { file_.Close(); }
    RecordFile& File() { return file_; }

  private:
    RecordFile file_;
    RecordScan records_;
};

// Appends a new player under an exclusive lock, so that two nodes adding players at once get
// different numbers; returns the new player's number.
int AppendPlayer(const PlayerRecord& player);

// Looks for the first player for whom `matches` holds and appends `player` when there is none, all
// under one lock of the file, so that one caller entering on two nodes at once becomes one player.
// Returns the player's number; `player` is then the record found or the one appended.
int FindOrAppendPlayer(const std::function<bool(const PlayerRecord&)>& matches, PlayerRecord& player);

}  // namespace dh3
