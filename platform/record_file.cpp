#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run_time_error.h"

namespace dh3 {

RecordFile::RecordFile(std::string name, std::size_t recordSize)
    : name_(std::move(name)), recordSize_(recordSize) {}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

int RecordFile::Reset() {
    if (fd_ >= 0) Close();
    fd_ = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return RunTimeErrorFromErrno(errno, kAccessDenied);
    position_ = 0;
    return 0;
}

void RecordFile::Rewrite() {
    if (fd_ >= 0) Close();
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
    if (fd_ < 0) ThrowRunTimeError(RunTimeErrorFromErrno(errno, kAccessDenied), name_);
    position_ = 0;
}

void RecordFile::OpenOrCreate() {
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
    if (fd_ < 0) ThrowRunTimeError(kDiskWriteError, name_);
    off_t offset = static_cast<off_t>(position_ * recordSize_);
    std::int64_t sizeBefore = ByteSize();
    ssize_t written;
    do {
        written = ::pwrite(fd_, record.data(), recordSize_, offset);
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(recordSize_)) {
        // Take back a partial record that grew the file, so no half record is left behind.
        if (written > 0 && offset + written > sizeBefore) {
            [[maybe_unused]] int ignored = ::ftruncate(fd_, std::max<off_t>(sizeBefore, offset));
        }
        ThrowRunTimeError(kDiskWriteError, name_);
    }
    ++position_;
}

std::int64_t RecordFile::FileSize() {
    return ByteSize() / static_cast<std::int64_t>(recordSize_);
}

bool RecordFile::Eof() {
    return position_ * static_cast<std::int64_t>(recordSize_) >= ByteSize();
}

void RecordFile::Close() {
    if (fd_ < 0) return;
    int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) ThrowRunTimeError(kDiskWriteError, name_);
}

void RecordFile::Lock() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd_, F_SETLKW, &lock) != 0) {
        if (errno != EINTR) ThrowRunTimeError(kAccessDenied, name_);
    }
}

void RecordFile::Unlock() {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd_, F_SETLK, &lock);
}

int ReadRecordAt(const std::string& name, std::int64_t number, std::span<std::uint8_t> record) {
    RecordFile file(name, record.size());
    int result = file.Reset();
    if (result != 0) return result;
    file.Seek(number - 1);
    file.Read(record);
    file.Close();
    return 0;
}

void WriteRecordAt(const std::string& name, std::int64_t number, std::span<const std::uint8_t> record) {
    RecordFile file(name, record.size());
    file.OpenOrCreate();
    file.Seek(number - 1);
    file.Write(record);
    file.Close();
}

std::int64_t AppendRecord(const std::string& name, std::span<const std::uint8_t> record) {
    RecordFile file(name, record.size());
    file.OpenOrCreate();
    file.Lock();
    std::int64_t number = file.FileSize() + 1;
    file.Seek(number - 1);
    file.Write(record);
    file.Close();
    return number;
}

std::int64_t CountRecords(const std::string& name, std::size_t recordSize) {
    RecordFile file(name, recordSize);
    if (file.Reset() != 0) return 0;
    std::int64_t count = file.FileSize();
    file.Close();
    return count;
}

}  // namespace dh3
