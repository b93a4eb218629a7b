#pragma once
// A file of fixed-size records, opened and closed around each access, with the semantics of a
// Pascal typed file: Reset opens an existing file and reports failure as a result; every other
// failure (seek, read, write, close, a short record) throws a RunTimeError naming the file.
// A record is written with one positioned write: whole or not at all.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace dh3 {

class RecordFile {
  public:
    RecordFile(std::string name, std::size_t recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file for reading and writing; 0 or the error number.
    int Reset();
    // Creates the file, or empties an existing one.
    void Rewrite();
    // Opens an existing file, or creates an empty one when there is none.
    void OpenOrCreate();

    void Seek(std::int64_t record);
    void Read(std::span<std::uint8_t> record);
    void Write(std::span<const std::uint8_t> record);
    std::int64_t FileSize();  // whole records in the file
    std::int64_t Position() const { return position_; }
    bool Eof();  // no byte left at the position (a partial record is not the end)
    void Close();

    // An exclusive lock on the whole file, held until Unlock or Close (other processes wait).
    void Lock();
    void Unlock();

    const std::string& Name() const { return name_; }

  private:
    std::int64_t ByteSize();

    std::string name_;
    std::size_t recordSize_;
    int fd_ = -1;
    std::int64_t position_ = 0;
};

// One record by number (counted from 1), each call opening and closing the file.
// Reads it into `record`: 0, or the error of the open with `record` left as it was.
int ReadRecordAt(const std::string& name, std::int64_t number, std::span<std::uint8_t> record);
// Writes it, creating the file when there is none.
void WriteRecordAt(const std::string& name, std::int64_t number, std::span<const std::uint8_t> record);
// Writes it after the last record under an exclusive lock, so that two processes appending at once
// get different numbers; returns its number.
std::int64_t AppendRecord(const std::string& name, std::span<const std::uint8_t> record);
// The whole records in the file; 0 when it cannot be opened.
std::int64_t CountRecords(const std::string& name, std::size_t recordSize);

}  // namespace dh3
