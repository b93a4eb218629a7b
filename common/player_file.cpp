#include "common/player_file.h"

#include <algorithm>
#include <string>

namespace dh3 {

int ReadPlayer(PlayerRecord& player, int number) {
    PlayerBytes bytes;
    int result = ReadRecordAt(kPlayerFileName, number, bytes);
    if (result == 0) player = DecodePlayer(bytes);
    return result;
}

bool PlayerExists(int number) {
    return number >= 1 && number <= CountRecords(kPlayerFileName, PlayerRecord::kSize);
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

int FindOrAppendPlayer(const std::function<bool(const PlayerRecord&)>& matches, PlayerRecord& player) {
    RecordFile file(kPlayerFileName, PlayerRecord::kSize);
    file.OpenOrCreate();
    file.Lock();
    const std::string content = file.ReadAll();
    const std::int64_t count = static_cast<std::int64_t>(content.size() / PlayerRecord::kSize);
    PlayerBytes bytes;
    for (std::int64_t index = 0; index < count; ++index) {
        std::copy_n(content.data() + index * PlayerRecord::kSize, PlayerRecord::kSize, bytes.begin());
        PlayerRecord stored = DecodePlayer(bytes);
        if (matches(stored)) {
            player = stored;
            return static_cast<int>(index + 1);
        }
    }
    file.WriteAt(count, EncodePlayer(player));
    return static_cast<int>(count + 1);
}

int AppendPlayer(const PlayerRecord& player) {
    return static_cast<int>(AppendRecord(kPlayerFileName, EncodePlayer(player)));
}

}  // namespace dh3
