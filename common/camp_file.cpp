#include "common/camp_file.h"

#include <cstdint>

#include "platform/record_file.h"

namespace dh3 {

int ReadCamp(int number, CampRecord& camp) {
    CampBytes bytes;
    int result = ReadRecordAt(kCampFileName, number, bytes);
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
    auto count = file.FileSize();
    file.Close();
    return static_cast<int>(count) + 1;
}

int AppendCamp(const CampRecord& camp) {
    return static_cast<int>(AppendRecord(kCampFileName, EncodeCamp(camp)));
}

bool CampExists(int number) {
    return number >= 1 && number <= CampCount();
}

}  // namespace dh3
