/*
 * Splits drop-file text into numbered lines, copies characters by 1-based position, trims blanks
 * and reads numbers in the manner of the run-time's Val. ReadDecimal is the core: it reports the
 * 1-based position of the first character that does not belong and then gives 0. Int16Number,
 * ByteNumber and RateFromReading narrow its result to a session field. ReadDecimalReal checks the
 * text's shape itself before handing it to from_chars.
 */
#include "door/drop_file_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text_file.h"

namespace dh3 {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t position) {
    while (position < text.size() && text[position] == ' ') ++position;
    return position;
}

std::size_t SkipDigits(std::string_view text, std::size_t position) {
    while (position < text.size() && IsDigit(text[position])) ++position;
    return position;
}

}  // namespace

DropFileLines::DropFileLines(std::string_view text) : lines_(SplitTextLines(text)) {}

const std::string& DropFileLines::Line(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) > lines_.size()) return empty_;
    return lines_[static_cast<std::size_t>(number - 1)];
}

std::string CopyText(std::string_view text, int position, int count) {
    // A position past the end or a count of 0 gives ""; substr trims a count that runs past the
    // end, so CopyText("COM2", 4, 5) is "2".
    if (position < 1 || count <= 0 || static_cast<std::size_t>(position) > text.size()) return "";
    return std::string(text.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count)));
}

std::string TrimBlanks(std::string_view text) {
    // The cast makes bytes above 127 count as not blank, while tab, CR and NUL (all at most 32)
    // are trimmed.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string NameField(std::string_view name) {
    return std::string(name.substr(0, 30));
}

NumberReading ReadDecimal(std::string_view text) {
    // Turns a 0-based index into the 1-based position Val reports, with the value 0.
    auto failAt = [](std::size_t position) { return NumberReading{0, static_cast<int>(position + 1)}; };
    std::size_t position = SkipBlanks(text, 0);
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const std::size_t digitsStart = position;
    // The limit is one higher for a negative number, so "-2147483648" reads but "2147483648" fails
    // at its tenth digit.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; position < text.size(); ++position) {
        // Nothing may follow the digits: "2400 " fails with errorPosition 5.
        if (!IsDigit(text[position])) return failAt(position);
        value = value * 10 + (text[position] - '0');
        if (value > limit) return failAt(position);
    }
    // Empty text fails at 1 and a lone "-" at 2, just past the sign.
    if (position == digitsStart) return failAt(position);
    return NumberReading{negative ? -value : value, 0};
}

std::int16_t Int16Number(std::string_view text) {
    std::int64_t value = ReadDecimal(text).value;
    bool fits = value >= std::numeric_limits<std::int16_t>::min() &&
                value <= std::numeric_limits<std::int16_t>::max();
    // Text that fails to read already has value 0, so it also gives 0 here.
    return fits ? static_cast<std::int16_t>(value) : 0;
}

std::uint8_t ByteNumber(std::string_view text) {
    std::int64_t value = ReadDecimal(text).value;
    return value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : 0;
}

std::uint16_t RateFromReading(const NumberReading& reading) {
    if (reading.errorPosition != 0 || reading.value < 0) return 0;
    // A rate above the field, such as 115200, is kept as 65535.
    return static_cast<std::uint16_t>(std::min<std::int64_t>(reading.value, 65535));
}

std::uint16_t RateNumber(std::string_view text) {
    return RateFromReading(ReadDecimal(text));
}

std::optional<double> ReadDecimalReal(std::string_view text) {
    std::size_t start = SkipBlanks(text, 0);
    std::size_t position = start;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
    std::size_t afterSign = position;
    position = SkipDigits(text, position);
    // At least one digit must come before a point, and one after it: ".5" and "5." both give
    // nullopt.
    if (position == afterSign) return std::nullopt;
    if (position < text.size() && text[position] == '.') {
        std::size_t fractionStart = position + 1;
        position = SkipDigits(text, fractionStart);
        if (position == fractionStart) return std::nullopt;
    }
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
        std::size_t exponentStart = position;
        position = SkipDigits(text, exponentStart);
        if (position == exponentStart) return std::nullopt;
    }
    // Any trailing character, a blank included, rejects the whole text.
    if (position != text.size()) return std::nullopt;
    // from_chars takes no "+" and ignores the locale, which is what a file written by a BBS needs.
    if (text[start] == '+') ++start;
    double value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

std::int16_t ClampToInt16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

std::int16_t ClampRealToInt16(double value) {
    constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
    // The clamp comes before trunc, so 1e30 gives 32767 and -3.7 gives -3.
    return static_cast<std::int16_t>(std::trunc(std::clamp(value, kLowest, kHighest)));
}

}  // namespace dh3
