#pragma once
// Whole-file reads and line splitting with the rules of a Pascal text file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh3 {

// The file's bytes, or nullopt with the run-time error number in *error and the system's error
// (errno) in *systemError when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& name, int* error = nullptr,
                                         int* systemError = nullptr);

// Lines end at CR LF, LF or a lone CR; a Ctrl-Z (26) ends the text. Lines longer than maxLength
// are cut (the rest up to the line end is skipped).
std::vector<std::string> SplitTextLines(std::string_view text, std::size_t maxLength = 255);

// Appends one line (with LF) to a text file, creating it when missing; false on failure.
bool AppendTextLine(const std::string& name, std::string_view line);

// The permission bits that a file created with `mode` gets under the process's umask.
unsigned ModeUnderUmask(unsigned mode);

// Writes the whole file anew (mode 0664 less the umask, as every file the programs create): the bytes go to a
// new file beside it, which takes the old one's place only when it is complete (and when no program holds a
// lock of the old one). A failure is a run-time write error naming the file.
void ReplaceFile(const std::string& name, std::span<const std::uint8_t> content);
// The two halves of that: the bytes written to a new file beside the named one, under a name of its
// own (returned), and that file moved into the named one's place.
std::string WriteAside(const std::string& name, std::span<const std::uint8_t> content);
void MoveIntoPlace(const std::string& partName, const std::string& name);

}  // namespace dh3
