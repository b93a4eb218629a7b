/*
 * Reads, writes, counts and appends camp records by number, each through the camp codec. NewCamp
 * keeps one RecordFile open and locked from construction on. It takes the record count as the
 * basis of its number, and Add writes into that slot. DropUnnamedLastCamp uses the same test on
 * the last camp to truncate it.
 */
#include "common/camp_file.h"

#include <cstdint>

#include "common/map_store.h"
#include "platform/record_file.h"

namespace dh3 {

int ReadCamp(int number, CampRecord& camp) {
    CampBytes bytes;
    int result = ReadRecordAt(kCampFileName, number, bytes);
    // Only a zero result decodes; on an error the caller's record keeps its old fields.
    if (result == 0) camp = DecodeCamp(bytes);
    return result;
}

void WriteCamp(int number, const CampRecord& camp) {
    WriteRecordAt(kCampFileName, number, EncodeCamp(camp));
}

int CampCount() {
    return static_cast<int>(CountRecords(kCampFileName, CampRecord::kSize));
}

int NextCampNumber() {
    RecordFile file(kCampFileName, CampRecord::kSize);
    file.OpenOrCreate();
    // FileSize is used as a record count here: with 4 camps it gives 4, so the next number is 5.
    auto count = file.FileSize();
    file.Close();
    return static_cast<int>(count) + 1;
}

int AppendCamp(const CampRecord& camp) {
    return static_cast<int>(AppendRecord(kCampFileName, EncodeCamp(camp)));
}

NewCamp::NewCamp() : file_(kCampFileName, CampRecord::kSize) {
    file_.OpenOrCreate();
    file_.Lock();
    std::int64_t count = file_.FileSize();
    // A last camp no square names is reused rather than followed: 5 camps with camp 5 unnamed give
    // number 5, not 6.
    if (count > 0 && !MapFileNamesCamp(static_cast<int>(count))) --count;
    number_ = static_cast<int>(count) + 1;
}

void NewCamp::Add(const CampRecord& camp) {
    // WriteAt counts records from 0, so camp number_ goes at index number_ - 1.
    file_.WriteAt(number_ - 1, EncodeCamp(camp));
}

bool DropUnnamedLastCamp() {
    RecordFile file(kCampFileName, CampRecord::kSize);
    if (file.Reset() != 0) return false;
    file.Lock();
    const std::int64_t count = file.FileSize();
    // An empty file, or a last camp some square names, leaves the file unchanged.
    if (count == 0 || MapFileNamesCamp(static_cast<int>(count))) return false;
    file.Truncate(count - 1);
    return true;
}

bool CampExists(int number) {
    return number >= 1 && number <= CampCount();
}

}  // namespace dh3
