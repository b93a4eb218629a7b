/*
 * Fixed-size record files over POSIX descriptors. Each RecordFile holds one descriptor, a record
 * size and a record position, and every byte offset is a record index times the record size. Reads
 * and writes use pread and pwrite at those offsets, so the descriptor's own offset never matters
 * and ReadAt and WriteAt leave position_ alone. Locks are open-file-description locks, tried
 * through TryLock and retried with growing pauses until a deadline or a termination request.
 * RecordScan buffers ReadRecords, and the free functions each open, lock, access and close a file,
 * the close dropping the lock.
 */
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/clock.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace dh3 {
namespace {

// The longest sleep between two tries for a lock: a waiting program takes the lock within this much
// of its release, and wakes no more often than this while the holder keeps it.
constexpr int kLockRetryMs = 50;

// Builds the range text shared by the message and Detail, with records counted from 1: first 3 and
// count 2 give "records 4-5", and first 3 and count 0 give "records 4-", as a count of 0 reaches
// to the end.
std::string LockDetail(const std::string& fileName, std::int64_t first, std::int64_t count) {
    if (count == 0 && first == 0) return fileName + " whole file";
    if (count == 0) return fileName + " records " + std::to_string(first + 1) + "-";
    if (count == 1) return fileName + " record " + std::to_string(first + 1);
    return fileName + " records " + std::to_string(first + 1) + "-" + std::to_string(first + count);
}

// True when the lock is granted, false when another program holds a conflicting one.
bool TryLock(int fd, const struct flock& lock, const std::string& fileName) {
    // fcntl takes a non-const pointer, so the request is copied. EINTR retries, EAGAIN or EACCES
    // mean a conflicting holder, and any other error throws kAccessDenied.
    struct flock asked = lock;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &asked) == 0) return true;
        if (errno == EAGAIN || errno == EACCES) return false;
        if (errno != EINTR) ThrowRunTimeError(kAccessDenied, fileName);
    }
}

}  // namespace

// Only the prefix tells a wait ended by a termination request from one that ran out of time.
LockNotGranted::LockNotGranted(const std::string& fileName, std::int64_t first, std::int64_t count,
                               bool interrupted)
    : std::runtime_error((interrupted ? "Ended while waiting for " : "Still locked: ") +
                         LockDetail(fileName, first, count)),
      detail_(LockDetail(fileName, first, count)),
      interrupted_(interrupted) {}

RecordFile::RecordFile(std::string name, std::size_t recordSize)
    : name_(std::move(name)), recordSize_(recordSize) {}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

// An open descriptor is closed first, so Close may throw here. A failed open leaves fd_ at -1 and
// returns the mapped error number instead of throwing, which OpenOrCreate and the free functions
// rely on.
int RecordFile::Reset() {
    if (fd_ >= 0) Close();
    fd_ = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return RunTimeErrorFromErrno(errno, kAccessDenied);
    position_ = 0;
    return 0;
}

void RecordFile::Rewrite() {
    if (fd_ >= 0) Close();
    // Unlike Reset, a failure here throws; the 0664 mode is further reduced by the umask.
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
    if (fd_ < 0) ThrowRunTimeError(RunTimeErrorFromErrno(errno, kAccessDenied), name_);
    position_ = 0;
}

void RecordFile::OpenOrCreate() {
    // After any Reset failure the open is tried with O_CREAT but without O_TRUNC, so a file that
    // another program created in between keeps its records; a second failure throws.
    if (Reset() == 0) return;
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    if (fd_ < 0) ThrowRunTimeError(RunTimeErrorFromErrno(errno, kAccessDenied), name_);
    position_ = 0;
}

std::int64_t RecordFile::ByteSize() {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) ThrowRunTimeError(kDiskReadError, name_);
    return info.st_size;
}

void RecordFile::Seek(std::int64_t record) {
    // Like a typed file, a position past the end (more than one record beyond it) is an error.
    if (fd_ < 0 || record < 0 || record > FileSize()) ThrowRunTimeError(kDiskReadError, name_);
    position_ = record;
}

void RecordFile::Read(std::span<std::uint8_t> record) {
    if (fd_ < 0) ThrowRunTimeError(kDiskReadError, name_);
    // The position is not checked against the size: at or past the end pread gives 0 and this
    // throws, as does a partial last record. The position advances only after all recordSize_
    // bytes have come.
    off_t offset = static_cast<off_t>(position_ * recordSize_);
    std::size_t done = 0;
    while (done < recordSize_) {
        ssize_t got = ::pread(fd_, record.data() + done, recordSize_ - done, offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) ThrowRunTimeError(kDiskReadError, name_);
        done += static_cast<std::size_t>(got);
    }
    ++position_;
}

void RecordFile::Write(std::span<const std::uint8_t> record) {
    // first() needs the span to hold at least recordSize_ bytes, and only that many are written;
    // the position advances only if WriteBytesAt does not throw.
    WriteBytesAt(position_ * static_cast<std::int64_t>(recordSize_), record.first(recordSize_));
    ++position_;
}

void RecordFile::WriteBytesAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) ThrowRunTimeError(kDiskWriteError, name_);
    ssize_t written;
    do {
        written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    } while (written < 0 && errno == EINTR);
    // With offset 1000, 100 bytes and 40 written, the file is now 1040 bytes, less than 1100, so
    // it is cut back to 1000. A short write inside the file is not cut back.
    if (written != static_cast<ssize_t>(bytes.size())) {
        // A partial write that ends the file was written where the file ended (records are
        // written in place or appended): it is taken back, so no half record is left behind.
        if (written > 0 && ByteSize() < offset + static_cast<std::int64_t>(bytes.size())) {
            // The truncate's result is ignored, since the write error is thrown either way.
            [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(offset));
        }
        ThrowRunTimeError(kDiskWriteError, name_);
    }
}

void RecordFile::ReadAt(std::int64_t index, std::span<std::uint8_t> record) {
    if (fd_ < 0 || index < 0) ThrowRunTimeError(kDiskReadError, name_);
    const off_t offset = static_cast<off_t>(index * static_cast<std::int64_t>(recordSize_));
    std::size_t done = 0;
    while (done < recordSize_) {
        ssize_t got =
            ::pread(fd_, record.data() + done, recordSize_ - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) ThrowRunTimeError(kDiskReadError, name_);
        done += static_cast<std::size_t>(got);
    }
}

void RecordFile::WriteAt(std::int64_t index, std::span<const std::uint8_t> record) {
    WriteBytesAt(index * static_cast<std::int64_t>(recordSize_), record.first(recordSize_));
}

// The end of the file is not an error here: a read of 0 bytes stops the loop, and the count
// returned shows the whole records and any partial tail.
std::size_t RecordFile::ReadRecords(std::int64_t first, std::span<std::uint8_t> records) {
    if (fd_ < 0 || first < 0) ThrowRunTimeError(kDiskReadError, name_);
    const off_t offset = static_cast<off_t>(first * static_cast<std::int64_t>(recordSize_));
    std::size_t done = 0;
    while (done < records.size()) {
        ssize_t got =
            ::pread(fd_, records.data() + done, records.size() - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowRunTimeError(kDiskReadError, name_);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void RecordFile::WriteRecords(std::int64_t first, std::span<const std::uint8_t> records) {
    // Checked before any byte is written, so a span that does not divide leaves the file
    // untouched; an empty span writes nothing.
    if (records.size() % recordSize_ != 0) ThrowRunTimeError(kDiskWriteError, name_);
    WriteBytesAt(first * static_cast<std::int64_t>(recordSize_), records);
}

// The count is in records; a count above FileSize lengthens the file with zero bytes, as ftruncate
// does.
void RecordFile::Truncate(std::int64_t count) {
    if (fd_ < 0 ||
        ::ftruncate(fd_, static_cast<off_t>(count * static_cast<std::int64_t>(recordSize_))) != 0) {
        ThrowRunTimeError(kDiskWriteError, name_);
    }
}

std::string RecordFile::ReadAll() {
    // The buffer is sized from the file's size at this moment; bytes appended afterwards are not
    // read.
    std::string content(static_cast<std::size_t>(ByteSize()), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t got = ::pread(fd_, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowRunTimeError(kDiskReadError, name_);
        if (got == 0) break;  // the file shrank meanwhile: what is there is read
        done += static_cast<std::size_t>(got);
    }
    content.resize(done);
    return content;
}

std::int64_t RecordFile::FileSize() {
    return ByteSize() / static_cast<std::int64_t>(recordSize_);
}

// With 10-byte records, 25 bytes and position 2, 20 < 25 is not the end, though a Read there
// throws for lack of a whole record.
bool RecordFile::Eof() {
    return position_ * static_cast<std::int64_t>(recordSize_) >= ByteSize();
}

void RecordFile::Close() {
    if (fd_ < 0) return;
    // fd_ is cleared before any throw, so the descriptor is never closed twice, and a close
    // interrupted by EINTR counts as done. Closing also drops every lock taken through this
    // descriptor.
    int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) ThrowRunTimeError(kDiskWriteError, name_);
}

void RecordFile::Lock() {
    LockRecords(0, 0, true);
}

void RecordFile::LockRecords(std::int64_t first, std::int64_t count, bool exclusive, int waitMs) {
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    // With 100-byte records, first 4 and count 1 give l_start 400 and l_len 100. A count of 0
    // gives l_len 0, which fcntl reads as reaching past the end of the file.
    lock.l_start = static_cast<off_t>(first * static_cast<std::int64_t>(recordSize_));
    lock.l_len = static_cast<off_t>(count * static_cast<std::int64_t>(recordSize_));
    if (fd_ < 0) ThrowRunTimeError(kAccessDenied, name_);
    if (TryLock(fd_, lock, name_)) return;
    // Its holder usually lets it go within moments; one that is stopped may never. The wait sleeps
    // between tries, a little longer each time, and a termination signal wakes it at once.
    Clock& clock = CurrentClock();
    // The deadline starts after the first try fails; with waitMs 0 the loop throws at its first
    // deadline check. Termination is checked first, so it is reported as Interrupted even once the
    // deadline has passed.
    const std::int64_t deadline = clock.TimerMs() + waitMs;
    // The pauses run 1, 2, 4, 8, 16 and 32 ms, then stay at kLockRetryMs.
    for (int pause = 1;; pause = std::min(pause * 2, kLockRetryMs)) {
        if (TerminationRequested()) throw LockNotGranted(name_, first, count, true);
        if (clock.TimerMs() >= deadline) throw LockNotGranted(name_, first, count, false);
        clock.WaitReadable({}, pause);
        if (TryLock(fd_, lock, name_)) return;
    }
}

void RecordFile::Unlock() {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd_, F_OFD_SETLK, &lock);
}

RecordScan::RecordScan(RecordFile& file, std::size_t readAhead)
    : file_(file), recordSize_(file.RecordSize()), readAhead_(std::max<std::size_t>(readAhead, 1)) {}

std::span<const std::uint8_t> RecordScan::Next() {
    // If bytes remain, the last read stopped inside a partial record and the scan ends without
    // reading again. For example, with 10-byte records and a 25-byte file, records 0 and 1 come
    // from the first read, then 5 bytes remain and an empty span is returned.
    if (buffer_.size() - next_ < recordSize_) {
        if (next_ < buffer_.size()) return {};  // the file ended in part of a record
        // The pieces grow from a few records to readAhead: a small file costs no large buffer.
        buffer_.resize(std::min(piece_, readAhead_) * recordSize_);
        buffer_.resize(file_.ReadRecords(count_, buffer_));
        piece_ = std::min(piece_ * 2, readAhead_);
        next_ = 0;
        // Nothing whole came back. next_ is now 0, so PartialEnd is true only if some bytes were
        // read.
        if (buffer_.size() < recordSize_) return {};
    }
    // The span points into buffer_, so it holds only until the next Next or Restart refills the
    // buffer.
    const std::span<const std::uint8_t> record(buffer_.data() + next_, recordSize_);
    next_ += recordSize_;
    ++count_;
    return record;
}

// With buffer_ empty, the next Next reads from record 0 again, starting with the small first
// piece.
void RecordScan::Restart() {
    buffer_.clear();
    piece_ = kFirstPiece;
    next_ = 0;
    count_ = 0;
}

LockedRecord::LockedRecord(const std::string& name, std::size_t recordSize, std::int64_t number)
    : file_(name, recordSize), index_(number - 1), bytes_(recordSize) {
    int error = file_.Reset();
    if (error != 0) ThrowRunTimeError(error, name);
    file_.LockRecords(index_, 1, true);
    file_.ReadAt(index_, bytes_);
}

void LockedRecord::Write() {
    file_.WriteAt(index_, bytes_);
}

int ReadRecordAt(const std::string& name, std::int64_t number, std::span<std::uint8_t> record) {
    RecordFile file(name, record.size());
    int result = file.Reset();
    if (result != 0) return result;
    // A shared lock waits only for an exclusive holder of this record. On a throw, file's
    // destructor closes the descriptor, which releases the lock.
    file.LockRecords(number - 1, 1, false);
    // Read into a copy, so that a failed read leaves the caller's record as it was.
    std::vector<std::uint8_t> bytes(record.size());
    file.ReadAt(number - 1, bytes);
    file.Close();
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return 0;
}

void WriteRecordAt(const std::string& name, std::int64_t number, std::span<const std::uint8_t> record) {
    RecordFile file(name, record.size());
    file.OpenOrCreate();
    file.LockRecords(number - 1, 1, true);
    // A number past the end writes there anyway, and the gap before it reads back as zero bytes.
    file.WriteAt(number - 1, record);
    file.Close();
}

std::int64_t AppendRecord(const std::string& name, std::span<const std::uint8_t> record) {
    RecordFile file(name, record.size());
    file.OpenOrCreate();
    // The exclusive whole-file lock is held from before FileSize is read until Close, so a second
    // appender waits and then sees the longer file. A partial record at the end is overwritten,
    // since the new record starts at FileSize times the record size.
    file.Lock();
    std::int64_t number = file.FileSize() + 1;
    file.Seek(number - 1);
    file.Write(record);
    file.Close();
    return number;
}

int ReadRecordFile(const std::string& name, std::string& content) {
    // A record size of 1 makes every byte a record, and the shared whole-file lock waits out any
    // exclusive record lock.
    RecordFile file(name, 1);
    int result = file.Reset();
    if (result != 0) return result;
    file.LockRecords(0, 0, false);
    content = file.ReadAll();
    file.Close();
    return 0;
}

std::int64_t CountRecords(const std::string& name, std::size_t recordSize) {
    RecordFile file(name, recordSize);
    // No lock is taken, so the count reflects the size at this moment; any open failure counts as
    // 0.
    if (file.Reset() != 0) return 0;
    std::int64_t count = file.FileSize();
    file.Close();
    return count;
}

}  // namespace dh3
