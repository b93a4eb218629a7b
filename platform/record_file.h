#pragma once
// A file of fixed-size records, opened and closed around each access, with the semantics of a
// Pascal typed file: Reset opens an existing file and reports failure as a result; every other
// failure (seek, read, write, close, a short record) throws a RunTimeError naming the file.
// A record is written with one positioned write: whole or not at all.
//
// Several programs change the same files at once (one visit per node, the maintenance run), so a
// record is changed only under a lock of it: read fresh, changed, written, and let go. The locks
// belong to the open file, not to the process, so a program may hold several and open the file
// again without losing one; they go with the close (also when the program is killed). Programs take
// them in one order, players by number first, then squares, then camps, so that no two programs
// ever wait for each other.
//
// No program waits for a lock for good: another program may be stopped while it holds one (a
// terminal held with Ctrl-S, SIGSTOP, a slow disk). A lock not granted within kLockWaitMs, or a
// termination signal while waiting, ends the wait with LockNotGranted and nothing locked.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace dh3 {

// How long a program waits for a lock another program holds, in the clock's timer milliseconds.
inline constexpr int kLockWaitMs = 10000;

// A lock that was not granted: its holder kept it past kLockWaitMs, or the program was told to end
// while it waited (Interrupted). Whoever asked for it gives up what it was about to do.
class LockNotGranted : public std::runtime_error {
  public:
    // `first` counts records from 0; a count of 0 is the whole file.
    LockNotGranted(const std::string& fileName, std::int64_t first, std::int64_t count, bool interrupted);
    bool Interrupted() const { return interrupted_; }
    // "DH3MAP.DAT record 412", "DH3CAMP.DAT records 3-4", "DH3USER.DAT whole file"
    const std::string& Detail() const { return detail_; }

  private:
    std::string detail_;
    bool interrupted_;
};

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

    // An exclusive lock on the whole file, held until Unlock or Close (other programs wait).
    void Lock();
    void Unlock();
    // A lock of `count` records from `first` (counted from 0); a count of 0 reaches to the end of
    // the file and beyond. Waits while another program holds a lock that conflicts, at most
    // `waitMs` (0: not at all) and never past a termination signal: then throws LockNotGranted.
    void LockRecords(std::int64_t first, std::int64_t count, bool exclusive, int waitMs = kLockWaitMs);

    // Reads and writes a record by its index (from 0) without moving the position: a record past
    // the end is a read error.
    void ReadAt(std::int64_t index, std::span<std::uint8_t> record);
    void WriteAt(std::int64_t index, std::span<const std::uint8_t> record);
    // Reads records from `first` (counted from 0) into `records` until it is full or the file
    // ends, in as few reads as the file allows; returns the bytes read, which end in part of a
    // record only where the file does.
    std::size_t ReadRecords(std::int64_t first, std::span<std::uint8_t> records);
    // Writes whole records from `first` with one positioned write: all of them or none.
    void WriteRecords(std::int64_t first, std::span<const std::uint8_t> records);
    // The whole file's bytes.
    std::string ReadAll();
    // Cuts the file to its first `count` records.
    void Truncate(std::int64_t count);

    const std::string& Name() const { return name_; }
    std::size_t RecordSize() const { return recordSize_; }

  private:
    std::int64_t ByteSize();
    void WriteBytesAt(std::int64_t offset, std::span<const std::uint8_t> bytes);

    std::string name_;
    std::size_t recordSize_;
    int fd_ = -1;
    std::int64_t position_ = 0;
};

// A file's records read in order from the first, many with each read: no other system call per
// record. The records are those the file held when each read was made; no lock is taken.
class RecordScan {
  public:
    // Reads up to `readAhead` records at a time from `file` (a few at first, twice as many with
    // each read), which must stay open while it is read.
    RecordScan(RecordFile& file, std::size_t readAhead);
    // The next whole record, or an empty span when no whole record is left.
    std::span<const std::uint8_t> Next();
    // The records given so far.
    std::int64_t Count() const { return count_; }
    // Starts again from the first record.
    void Restart();
    // Whether the file ended in part of a record, after the last whole one (known once Next has
    // given an empty span).
    bool PartialEnd() const { return next_ < buffer_.size(); }

  private:
    RecordFile& file_;
    std::size_t recordSize_;
    std::size_t readAhead_;
    static constexpr std::size_t kFirstPiece = 16;
    std::size_t piece_ = kFirstPiece;   // how many records the next read asks for
    std::vector<std::uint8_t> buffer_;  // the records of the last read
    std::size_t next_ = 0;              // where the next record starts in it
    std::int64_t count_ = 0;
};

// A record held under an exclusive lock from its read to the end of its life: the way to change a
// record that other programs may change at the same moment. The file must exist and hold the record.
class LockedRecord {
  public:
    LockedRecord(const std::string& name, std::size_t recordSize, std::int64_t number);
    std::span<std::uint8_t> Bytes() { return bytes_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // Writes the bytes back in place; the lock is kept until the record is let go.
    void Write();
    std::int64_t Number() const { return index_ + 1; }

  private:
    RecordFile file_;
    std::int64_t index_;
    std::vector<std::uint8_t> bytes_;
};

// One record by number (counted from 1), each call opening and closing the file, under a lock of
// the record. Reads it into `record`: 0, or the error of the open with `record` left as it was.
int ReadRecordAt(const std::string& name, std::int64_t number, std::span<std::uint8_t> record);
// Writes it, creating the file when there is none.
void WriteRecordAt(const std::string& name, std::int64_t number, std::span<const std::uint8_t> record);
// Writes it after the last record under an exclusive lock, so that two processes appending at once
// get different numbers; returns its number.
std::int64_t AppendRecord(const std::string& name, std::span<const std::uint8_t> record);
// The whole records in the file; 0 when it cannot be opened.
std::int64_t CountRecords(const std::string& name, std::size_t recordSize);
// The whole file's bytes under a shared lock, so that no record in it is half written; the error
// of the open when it cannot be opened.
int ReadRecordFile(const std::string& name, std::string& content);

}  // namespace dh3
