#pragma once
// DH3CAMP.DAT: the camps, one 76-byte record each, numbered from 1. Every access opens and closes
// the file.

#include "common/camp_record.h"

namespace dh3 {

inline constexpr const char* kCampFileName = "DH3CAMP.DAT";

// Reads camp `number`; 0, or the error of the open with the record left as it was.
int ReadCamp(int number, CampRecord& camp);
// Writes camp `number`, creating the file when there is none.
void WriteCamp(int number, const CampRecord& camp);

}  // namespace dh3
