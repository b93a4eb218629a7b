#include "common/camp_file.h"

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

}  // namespace dh3
