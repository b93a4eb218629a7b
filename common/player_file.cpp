#include "common/player_file.h"

namespace dh3 {

int ReadPlayer(PlayerRecord& player, int number) {
    RecordFile file(kPlayerFileName, PlayerRecord::kSize);
    int result = file.Reset();
    if (result != 0) return result;
    file.Seek(number - 1);
    PlayerBytes bytes;
    file.Read(bytes);
    file.Close();
    player = DecodePlayer(bytes);
    return 0;
}

void WritePlayer(const PlayerRecord& player, int number) {
    RecordFile file(kPlayerFileName, PlayerRecord::kSize);
    file.OpenOrCreate();
    file.Seek(number - 1);
    file.Write(EncodePlayer(player));
    file.Close();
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
    RecordFile file(kPlayerFileName, PlayerRecord::kSize);
    file.OpenOrCreate();
    file.Lock();
    std::int64_t number = file.FileSize() + 1;
    file.Seek(number - 1);
    file.Write(EncodePlayer(player));
    file.Close();
    return static_cast<int>(number);
}

}  // namespace dh3
