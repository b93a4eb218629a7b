#pragma once
// The text routines every program uses. Strings hold CP437 bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace dh3 {

// Lower case, then the first letter a-z of each blank-separated word in upper case; characters
// that are neither letters nor blanks leave the word state alone ("99 bobcats" -> "99 Bobcats").
std::string ProperCase(std::string_view text);
// a-z to A-Z; everything else unchanged.
std::string UpperCase(std::string_view text);
char UpCase(char c);
// Two decimal digits: (n div 10) mod 10 and n mod 10.
std::string TwoDigits(int n);
// A date as MM/DD/YY.
std::string DateText(const LocalTime& date);
// Today's date from the clock as MM/DD/YY.
std::string DateText();
// The digits of the text, in order, as a number; 0 when there are none.
std::int32_t ParseDigits(std::string_view text);
std::string Spaces(int n);
// The text preceded by 40 - (length div 2) blanks, to stand in the middle of an 80-column line.
std::string CenterText(std::string_view text);
// Cuts a text to the 255 characters a string holds.
std::string CutTo255(std::string text);
// Codes 0 to 31 and DEL (127).
bool IsControlByte(char c);
// Every control byte as ".", the rest as it is: a text from outside the game (a drop file's name,
// what a monitor says about its sysop), made safe to show on a screen and to keep in a record.
std::string ControlBytesAsDots(std::string_view text);
// A text in single quotes as one word for the shell, whatever characters it holds.
std::string ShellQuoted(std::string_view text);

}  // namespace dh3
