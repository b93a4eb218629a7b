#pragma once
// DH3USER.DAT: the players, one 488-byte record each, numbered from 1. Every access opens and
// closes the file.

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

// Reads the players in file order: each Next gives the next record and its number.
class PlayerFileScan {
  public:
    PlayerFileScan() : file_(kPlayerFileName, PlayerRecord::kSize) {}
    // 0 when the file is open, else the error of the open.
    int Open() { return file_.Reset(); }
    // The next record, or false at the end of the file.
    bool Next(PlayerRecord& player);
    int Number() const { return number_; }  // of the record just read
    void Close() { file_.Close(); }
    RecordFile& File() { return file_; }

  private:
    RecordFile file_;
    int number_ = 0;
};

// Appends a new player under an exclusive lock, so that two nodes adding players at once get
// different numbers; returns the new player's number.
int AppendPlayer(const PlayerRecord& player);

// Looks for the first player for whom `matches` holds and appends `player` when there is none, all
// under one lock of the file, so that one caller entering on two nodes at once becomes one player.
// Returns the player's number; `player` is then the record found or the one appended.
int FindOrAppendPlayer(const std::function<bool(const PlayerRecord&)>& matches, PlayerRecord& player);

}  // namespace dh3
