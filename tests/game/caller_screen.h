#pragma once
// What the caller's terminal shows for the bytes the game sent: the bytes are drawn on a fresh
// screen through the ANSI interpreter, so a test can check squares by row and column.

#include <memory>
#include <string>
#include <string_view>

#include "door/local_ansi.h"
#include "platform/local_console.h"
#include "platform/text_screen.h"

namespace dh3::testing {

inline std::unique_ptr<TextScreen> CallerScreenOf(std::string_view sent) {
    auto screen = std::make_unique<TextScreen>(25);
    LocalAnsiInterpreter interpreter;
    for (unsigned char c : sent) interpreter.Render(c, *screen, Console().Keyboard);
    return screen;
}

// The PC colour of a cell's character.
inline int ForegroundOf(const Cell& cell) {
    return cell.attribute & 0x0F;
}

// How often a text occurs.
inline int CountOf(const std::string& haystack, std::string_view needle) {
    int count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++count;
    return count;
}

// The bytes between the first `from` (excluded) and the next `to` after it (excluded); empty when
// either is missing.
inline std::string Between(const std::string& text, std::string_view from, std::string_view to,
                           std::size_t startAt = 0) {
    std::size_t begin = text.find(from, startAt);
    if (begin == std::string::npos) return "";
    begin += from.size();
    std::size_t end = text.find(to, begin);
    if (end == std::string::npos) return "";
    return text.substr(begin, end - begin);
}

}  // namespace dh3::testing
