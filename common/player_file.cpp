#include "common/player_file.h"

namespace dh3 {

int ReadPlayer(PlayerRecord& player, int number) {
    PlayerBytes bytes;
    int result = ReadRecordAt(kPlayerFileName, number, bytes);
    if (result == 0) player = DecodePlayer(bytes);
    return result;
}

void WritePlayer(const PlayerRecord& player, int number) {
    WriteRecordAt(kPlayerFileName, number, EncodePlayer(player));
}

bool PlayerFileScan::Next(PlayerRecord& player) {
    if (file_.Eof()) return false;
    PlayerBytes bytes;
    file_.Read(bytes);
    player = DecodePlayer(bytes);
    ++number_;
    return true;
}

int AppendPlayer(const PlayerRecord& player) {
    return static_cast<int>(AppendRecord(kPlayerFileName, EncodePlayer(player)));
}

}  // namespace dh3
