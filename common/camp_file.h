#pragma once
// DH3CAMP.DAT: the camps, one 76-byte record each, numbered from 1. Every access opens and closes
// the file.

#include "common/camp_record.h"
#include "platform/record_file.h"

namespace dh3 {

inline constexpr const char* kCampFileName = "DH3CAMP.DAT";

// Reads camp `number`; 0, or the error of the open with the record left as it was.
int ReadCamp(int number, CampRecord& camp);
// Writes camp `number`, creating the file when there is none.
void WriteCamp(int number, const CampRecord& camp);

// The number of whole camps in the file; 0 when there is none (no file is created).
int CampCount();
// Whether the camp file holds camp `number` (a square may name a camp the file cannot supply).
bool CampExists(int number);
// The number the next camp would get: the camps in the file plus one. A missing file is created
// empty, so the first camp of a game is number 1.
int NextCampNumber();
// Appends a new camp and returns its number. The file stays locked from the count to the write,
// so two nodes building at the same moment get different numbers.
int AppendCamp(const CampRecord& camp);

// A camp being built: its record is added under a lock of the camp file that is held until the
// builder has written the square that names it. A last camp that no square names is therefore a
// building stopped between its two writes (the builder killed): nobody can ever reach it, and the
// next camp takes its place.
class NewCamp {
  public:
    // Locks the camp file and finds the new camp's number; nothing is written yet, so a builder
    // takes the lock before he pays.
    NewCamp();
    int Number() const { return number_; }
    // Writes the camp's record under that number.
    void Add(const CampRecord& camp);

  private:
    RecordFile file_;
    int number_ = 0;
};

// Drops a last camp that no square names (see NewCamp); true when there was one.
bool DropUnnamedLastCamp();

}  // namespace dh3
