#pragma once
// The input fields of the sysop's dialogues: a whole number within a range and a line of text, each
// behind a prompt at a screen position, typed on the local keyboard. Escape ends either field
// without an answer; so does a keyboard that will never give another key.

#include <cstdint>
#include <optional>
#include <string>

namespace dh3 {

inline constexpr std::uint8_t kFieldPromptAttribute = 14;           // yellow on black
inline constexpr std::uint8_t kFieldAttribute = 15 | (1 << 4);      // white on blue while typed
inline constexpr std::uint8_t kFieldDoneAttribute = 14 | (1 << 4);  // yellow on blue once taken
inline constexpr std::uint8_t kFieldRefusalAttribute = 12;          // light red on black

inline constexpr const char* kInvalidNumberText = "Invalid number. Press any key...";

struct IntegerField {
    int column = 1;
    int row = 1;
    std::string prompt;
    int width = 1;  // digits that can be typed
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t start = 0;  // shown at first; Enter alone takes it, the first digit typed replaces it
};

struct TextField {
    int column = 1;
    int row = 1;
    std::string prompt;
    int maxLength = 1;
    std::string start;  // the text the field starts with, to be edited
    // The start offered as a whole, as a number field offers its value: Enter alone takes it, the
    // first character typed replaces it, Backspace edits it.
    bool offered = false;
};

// The number typed, within the range; nullopt on Escape. A number outside the range (or nothing
// that is a number) is refused with a beep and "Invalid number. Press any key..." under the field,
// and the field starts again from its starting value.
std::optional<std::int32_t> ReadIntegerField(const IntegerField& field);

// The text typed; nullopt on Escape. A text longer than the room left on the row scrolls within it.
std::optional<std::string> ReadTextField(const TextField& field);

}  // namespace dh3
