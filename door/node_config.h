#pragma once
// The node configuration file DH3<node>.CFG: one keyword a line, read once at the door's start.

#include <cstdint>
#include <string>
#include <string_view>

namespace dh3 {

struct DoorSession;

// A line the door passes over: empty, or starting with a semicolon or a blank, or with a semicolon
// as its second character.
bool IsConfigComment(std::string_view line);

// Removes leading blanks, then returns the characters up to the next blank and removes them and
// that one blank from the line.
std::string NextWord(std::string& line);

// A number given as the rest of a line: trailing and leading blanks dropped; when the rest is not
// a whole number, the 1-based position of the first character that does not belong to it (an empty
// text gives 1).
std::int32_t ParseSettingNumber(std::string_view text);

// A number given as the next word: a signed 16-bit number, 0 when the word is not one.
std::int16_t ParseWordNumber(std::string_view word);

// Applies the lines of a configuration text to the session; settings it does not name keep their
// values (a fresh session holds every default).
void ApplyNodeConfig(std::string_view text, DoorSession& session);

// Reads the file into the session; a missing file ends the program with
// "Unable To Open <name>!" on the local screen.
void ReadNodeConfig(const std::string& name);

}  // namespace dh3
