#pragma once
// A menu drawn as a light bar: items centred around the middle of the screen, one of them marked,
// chosen with the keypad's 8 and 2 (or the characters 30 and 31) and Enter, or by its key.

#include <array>
#include <cstdint>
#include <string>

namespace dh3 {

struct LightbarMenuDef {
    static constexpr int kMaxItems = 20;

    std::string MenuTitle;         // at most 80 characters
    std::string MenuFooter;        // at most 80 characters
    std::uint8_t TitleColor = 15;  // title and footer
    std::uint8_t SpareColor = 15;  // not used by the menu
    std::uint8_t KeyColor = 15;
    std::uint8_t ItemColor = 15;
    std::uint8_t MarkColor = 15;               // the marks around the selected item's key
    std::uint8_t BracketColor = 15;            // the brackets around an unselected item's key
    int ItemCount = 0;                         // 1 to 20
    std::array<std::string, kMaxItems> Keys;   // one upper-case character each
    std::array<std::string, kMaxItems> Texts;  // at most 80 characters each
};

// Draws the menu, lets the caller choose, and returns the chosen item's key character.
char LightbarMenu(const LightbarMenuDef& definition);

}  // namespace dh3
