#include "common/camp_file.h"

#include <cstdint>

#include "platform/record_file.h"

namespace dh3 {

int ReadCamp(int number, CampRecord& camp) {
    RecordFile file(kCampFileName, CampRecord::kSize);
    int result = file.Reset();
    if (result != 0) return result;
    file.Seek(number - 1);
    CampBytes bytes;
    file.Read(bytes);
    file.Close();
    camp = DecodeCamp(bytes);
    return 0;
}

void WriteCamp(int number, const CampRecord& camp) {
    RecordFile file(kCampFileName, CampRecord::kSize);
    file.OpenOrCreate();
    file.Seek(number - 1);
    file.Write(EncodeCamp(camp));
    file.Close();
}

int CampCount() {
    RecordFile file(kCampFileName, CampRecord::kSize);
    if (file.Reset() != 0) return 0;
    auto count = file.FileSize();
    file.Close();
    return static_cast<int>(count);
}

int NextCampNumber() {
    RecordFile file(kCampFileName, CampRecord::kSize);
    file.OpenOrCreate();
    auto count = file.FileSize();
    file.Close();
    return static_cast<int>(count) + 1;
}

int AppendCamp(const CampRecord& camp) {
    RecordFile file(kCampFileName, CampRecord::kSize);
    file.OpenOrCreate();
    file.Lock();
    std::int64_t number = file.FileSize() + 1;
    file.Seek(number - 1);
    file.Write(EncodeCamp(camp));
    file.Close();
    return static_cast<int>(number);
}

bool CampExists(int number) { return number >= 1 && number <= CampCount(); }

}  // namespace dh3
