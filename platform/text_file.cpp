/*
 * Reads whole files, splits Pascal-style text into lines, appends single lines, and replaces files
 * by writing a complete copy beside the target and renaming it over the old one. ReplaceFile runs
 * WriteAside, then takes a record lock on the old file, then runs MoveIntoPlace. Failures while
 * replacing throw a run-time error naming the target. Reads and appends report failure through
 * their return value instead.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/record_file.h"
#include "platform/run_time_error.h"

namespace dh3 {

std::optional<std::string> ReadWholeFile(const std::string& name, int* error, int* systemError) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (systemError) *systemError = errno;
        if (error) *error = RunTimeErrorFromErrno(errno, kAccessDenied);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried. Any other read error closes the descriptor and reports a
        // number derived from errno, with kDiskReadError passed as the second argument.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (systemError) *systemError = errno;
            if (error) *error = RunTimeErrorFromErrno(errno, kDiskReadError);
            ::close(fd);
            return std::nullopt;
        }
        // A zero-byte read is end of file, so an empty file yields an empty string, not nullopt.
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // Only error is cleared on success; systemError is left as the caller set it.
    if (error) *error = 0;
    return content;
}

std::vector<std::string> SplitTextLines(std::string_view text, std::size_t maxLength) {
    std::vector<std::string> lines;
    // Everything from the first Ctrl-Z on is dropped, so "ab\x1acd" yields the single line "ab".
    std::size_t end = text.find('\x1a');
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::size_t pos = 0;
    // The loop ends once pos reaches the end, so text that ends in a line break gives no trailing
    // empty line: "a\r\nb\n" yields "a" and "b".
    while (pos < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", pos);
        std::string_view line =
            text.substr(pos, stop == std::string_view::npos ? text.size() - pos : stop - pos);
        lines.emplace_back(line.substr(0, std::min(line.size(), maxLength)));
        if (stop == std::string_view::npos) break;
        pos = stop + 1;
        // A CR followed by an LF counts as one break, while lone breaks count singly, so "a\n\nb"
        // yields "a", "", "b".
        if (text[stop] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

bool AppendTextLine(const std::string& name, std::string_view line) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0664);
    if (fd < 0) return false;
    std::string whole(line);
    whole += '\n';
    // This is a single write call. A short write makes the result false, and nothing is retried.
    ssize_t written = ::write(fd, whole.data(), whole.size());
    bool ok = written == static_cast<ssize_t>(whole.size());
    return ::close(fd) == 0 && ok;
}

unsigned ModeUnderUmask(unsigned mode) {
    // The umask can only be read by setting it; it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mask 07777 keeps only the permission, setuid, setgid and sticky bits. For example, 0664
    // under umask 022 gives 0644.
    return mode & ~static_cast<unsigned>(mask) & 07777u;
}

std::string WriteAside(const std::string& name, std::span<const std::uint8_t> content) {
    // The new file gets a name of its own, so that two programs replacing the same file at once
    // never write into one another's.
    const std::filesystem::path target(name);
    // For /data/x.dat the part file is /data/.x.dat.XXXXXX, and mkostemp rewrites the six X's in
    // place. That is why the string's own buffer is passed.
    std::string partName = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(partName.data(), O_CLOEXEC);
    if (fd < 0) ThrowRunTimeError(RunTimeErrorFromErrno(errno, kDiskWriteError), name);
    // mkostemp creates the file with mode 0600, so it is widened here to 0664 less the umask.
    bool ok = ::fchmod(fd, ModeUnderUmask(0664)) == 0;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, which ends the loop instead of spinning.
        ok = written > 0;
        if (ok) done += static_cast<std::size_t>(written);
    }
    // The bytes are synced before the rename so that the file is complete on disk before it takes
    // the old one's place. Close is attempted even after an earlier failure.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // The part file is removed on any failure, so no hidden file is left beside the target.
    if (!ok) {
        ::unlink(partName.c_str());
        ThrowRunTimeError(kDiskWriteError, name);
    }
    return partName;
}

void MoveIntoPlace(const std::string& partName, const std::string& name) {
    // rename swaps the target in one step, so readers see either the old file or the complete new
    // one.
    if (::rename(partName.c_str(), name.c_str()) != 0) {
        ::unlink(partName.c_str());
        ThrowRunTimeError(kDiskWriteError, name);
    }
}

void ReplaceFile(const std::string& name, std::span<const std::uint8_t> content) {
    const std::string partName = WriteAside(name, content);
    // A program in the middle of changing a record of the old file finishes first.
    RecordFile old(name, 1);
    // The lock is taken only when Reset returns 0; otherwise the move goes ahead without it.
    if (old.Reset() == 0) old.Lock();
    MoveIntoPlace(partName, name);
}

}  // namespace dh3
