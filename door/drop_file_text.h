#pragma once
// How the drop-file readers take text apart: lines by number, characters by 1-based position, and
// numbers with the rules of the run-time's Val (the first character that does not belong is
// reported, and the number is then 0).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh3 {

// The file's text lines; a line beyond the end of the file reads as empty.
class DropFileLines {
  public:
    explicit DropFileLines(std::string_view text);
    // Line 1 is the first line.
    const std::string& Line(int number) const;

  private:
    std::vector<std::string> lines_;
    std::string empty_;
};

// Up to count characters from the 1-based position; what lies beyond the text is left out.
std::string CopyText(std::string_view text, int position, int count);

// Removes leading and trailing characters with codes up to 32.
std::string TrimBlanks(std::string_view text);

// A name as the session keeps it: at most 30 characters.
std::string NameField(std::string_view name);

struct NumberReading {
    std::int64_t value = 0;  // 0 when the text is not a number
    int errorPosition = 0;   // 1-based position of the first character that does not belong; 0 when none
};

// A whole decimal number: leading blanks skipped, a sign, digits up to the end of the text. Nothing
// after the digits may follow, not even a blank; a number beyond 32 bits fails at its last digit.
NumberReading ReadDecimal(std::string_view text);

// The number when it fits the field, else 0.
std::int16_t Int16Number(std::string_view text);
std::uint8_t ByteNumber(std::string_view text);
// A connect rate: 0 when it is not a number or negative. The field has 16 bits; a faster rate
// (115200) is kept as 65535, so that the caller still counts as remote.
std::uint16_t RateNumber(std::string_view text);
std::uint16_t RateFromReading(const NumberReading& reading);

// A decimal number with an optional fraction and exponent, leading blanks skipped; nullopt when the
// text is not one.
std::optional<double> ReadDecimalReal(std::string_view text);

// Clamps a computed number of minutes to the 16-bit field.
std::int16_t ClampToInt16(std::int64_t value);
// The same for a real number, its fraction dropped: a file's 1e30 is the most the field holds.
std::int16_t ClampRealToInt16(double value);

}  // namespace dh3
