/*
 * Reads, writes and appends player records by number, each call opening the player file, and scans
 * it in file order. PlayerFileScan pairs a RecordFile with a RecordScan over it. Open restarts the
 * scan and opens the file, each Next hands one whole record, and Number is that record's place.
 * FindOrAppendPlayer holds one lock over a scan and the write after it.
 */
#include "common/player_file.h"

#include <algorithm>
#include <span>
#include <string>

#include "platform/run_time_error.h"

namespace dh3 {

int ReadPlayer(PlayerRecord& player, int number) {
    PlayerBytes bytes;
    int result = ReadRecordAt(kPlayerFileName, number, bytes);
    // Only a zero result decodes; on an error the caller's record is untouched.
    if (result == 0) player = DecodePlayer(bytes);
    return result;
}

bool PlayerExists(int number) {
    return number >= 1 && number <= CountRecords(kPlayerFileName, PlayerRecord::kSize);
}

void WritePlayer(const PlayerRecord& player, int number) {
    WriteRecordAt(kPlayerFileName, number, EncodePlayer(player));
}

namespace {

PlayerRecord DecodePlayerAt(std::span<const std::uint8_t> record) {
    PlayerBytes bytes;
    std::copy_n(record.begin(), PlayerRecord::kSize, bytes.begin());
    return DecodePlayer(bytes);
}

}  // namespace

int PlayerFileScan::Open() {
    // The scan position restarts along with the file, so a second Open begins again at the first
    // record.
    records_.Restart();
    return file_.Reset();
}

bool PlayerFileScan::Next(PlayerRecord& player) {
    const std::span<const std::uint8_t> record = records_.Next();
    if (record.empty()) {
        // An empty record with a partial end means the file stopped inside a record; without it
        // the scan simply ended.
        if (records_.PartialEnd()) ThrowRunTimeError(kDiskReadError, file_.Name());
        return false;
    }
    player = DecodePlayerAt(record);
    return true;
}

int FindOrAppendPlayer(const std::function<bool(const PlayerRecord&)>& matches, PlayerRecord& player) {
    RecordFile file(kPlayerFileName, PlayerRecord::kSize);
    file.OpenOrCreate();
    file.Lock();
    // Part of a record at the end is left out: the new player is written over it.
    RecordScan records(file, kPlayerScanReadAhead);
    for (auto record = records.Next(); !record.empty(); record = records.Next()) {
        PlayerRecord stored = DecodePlayerAt(record);
        if (matches(stored)) {
            player = stored;
            // Count is the number of records given so far, so it is the 1-based number of the one
            // that matched.
            return static_cast<int>(records.Count());
        }
    }
    // WriteAt counts from 0: after 3 whole records the new player goes to index 3 and becomes
    // player 4.
    file.WriteAt(records.Count(), EncodePlayer(player));
    return static_cast<int>(records.Count() + 1);
}

int AppendPlayer(const PlayerRecord& player) {
    return static_cast<int>(AppendRecord(kPlayerFileName, EncodePlayer(player)));
}

}  // namespace dh3
