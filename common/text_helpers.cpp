/*
 * Small text routines over byte strings: case changes, fixed-width numbers and dates, digit
 * parsing, centring, cutting to 255 bytes, masking control bytes and quoting for the shell. Each
 * routine works on a copy and returns a new string.
 */
#include "common/text_helpers.h"

#include <algorithm>
#include <cstdint>

namespace dh3 {

std::string ProperCase(std::string_view text) {
    std::string result(text);
    bool wordStart = true;
    for (char& c : result) {
        // Every letter is lowered first, so only the first a-z after a blank ends up upper: "HELLO
        // wORLD" gives "Hello World".
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (wordStart) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
                wordStart = false;
            }
        } else if (c == ' ') {
            wordStart = true;
        }
    }
    return result;
}

char UpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = UpCase(c);
    return result;
}

std::string TwoDigits(int n) {
    std::string result;
    // Only the last two decimal digits are kept: DateText passes the year 2024 as 124, which gives
    // "24".
    result += static_cast<char>('0' + (n / 10) % 10);
    result += static_cast<char>('0' + n % 10);
    return result;
}

std::string DateText(const LocalTime& date) {
    return TwoDigits(date.month) + "/" + TwoDigits(date.day) + "/" + TwoDigits(date.year - 1900);
}

std::string DateText() {
    return DateText(CurrentClock().Now());
}

std::int32_t ParseDigits(std::string_view text) {
    // More digits than a 32-bit number holds give the largest number, never a negative one.
    std::int64_t value = 0;
    for (char c : text) {
        // Non-digits are skipped, so "12a3" gives 123. Capping at each step keeps value * 10 well
        // within 64 bits.
        if (c >= '0' && c <= '9') value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(value);
}

std::string Spaces(int n) {
    return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' ');
}

std::string CenterText(std::string_view text) {
    // A text over 80 characters asks for a negative count, which Spaces turns into no blanks.
    return CutTo255(Spaces(40 - static_cast<int>(text.size()) / 2) + std::string(text));
}

std::string CutTo255(std::string text) {
    if (text.size() > 255) text.resize(255);
    return text;
}

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
}

std::string ControlBytesAsDots(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (IsControlByte(c)) c = '.';
    }
    return shown;
}

std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    // Each quote closes the quoted word, adds an escaped quote and reopens the word: it's becomes
    // 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace dh3
