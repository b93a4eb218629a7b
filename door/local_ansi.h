#pragma once
// The local ANSI interpreter: draws the ANSI text the caller is sent on the sysop's screen.
// Supported: ESC [ with up to 10 numeric parameters (a leading "=" or "?" is skipped, quoted
// strings are collected and ignored) and the finals A B C D (cursor moves, stopping at the window
// edge), H f (position, limited to the window), J K (erase 0/1/2; J 2 also homes), L M (insert and
// delete lines), m (colours), n (6: the cursor report is typed into the local keyboard), s u (save
// and restore the cursor), h l (0-3: a text-mode switch, which clears the window); @ P R p do
// nothing. Outside a sequence, 7 beeps, 8 erases the character to the left, 9 tabs to the next
// column 8n+1 (not beyond column 70), other characters go to the console.

#include <array>
#include <cstdint>
#include <string>

namespace dh3 {

class TextScreen;
class LocalKeyboard;

class LocalAnsiInterpreter {
  public:
    void Render(std::uint8_t character, TextScreen& screen, LocalKeyboard& keyboard);
    // The character would be shown as text, not taken as part of a control sequence.
    bool ShowsAsText(std::uint8_t character) const {
        return character != 27 && (!inSequence_ || (!inParameters_ && character != '['));
    }

  private:
    void StartSequence();
    void Act(std::uint8_t final, TextScreen& screen, LocalKeyboard& keyboard);
    void SelectGraphicRendition(TextScreen& screen);
    void WriteOrdinary(std::uint8_t character, TextScreen& screen);

    bool inSequence_ = false;
    bool inParameters_ = false;
    bool atParameterStart_ = false;
    std::array<int, 10> parameters_{};
    int parameterIndex_ = 0;
    std::uint8_t quote_ = 0;  // the open quote of a string parameter, 0 when none
    std::string quoted_;
    int savedColumn_ = 1, savedRow_ = 1;
    bool reverse_ = false;
};

// Interprets one character on the local console.
void RenderLocalAnsi(std::uint8_t character);

}  // namespace dh3
