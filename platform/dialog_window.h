#pragma once
// The framed windows of the sysop's dialogues: a window at a position with a title in its top
// edge, text lines written into it, and closing it again, which puts back what was under it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace dh3 {

inline constexpr std::uint8_t kDialogFrameAttribute = 15 | (1 << 4);  // white on blue
inline constexpr std::uint8_t kDialogTitleAttribute = 14 | (1 << 4);  // yellow on blue
inline constexpr std::uint8_t kDialogTextAttribute = 11 | (1 << 4);   // light cyan on blue

class DialogWindow {
  public:
    explicit DialogWindow(TextScreen& screen) : screen_(screen) {}
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;
    ~DialogWindow() { Close(); }

    // Draws the window with its top left corner at the screen's column and row; the size counts
    // the frame. A window that reaches past the screen is cut at its edge. False when there is no
    // memory to keep what lies under it; nothing is drawn then.
    bool Open(int column, int row, int width, int height, std::string_view title);
    // Writes a line at a row and column counted from the window's top left corner (the frame is
    // row 1 and column 1), in light cyan on blue, cut at the window's inner right edge.
    void WriteText(int row, int column, std::string_view text);
    // Puts back what was under the window and the cursor as it was; a closed window stays closed.
    void Close();
    bool IsOpen() const { return open_; }

  private:
    TextScreen& screen_;
    bool open_ = false;
    TextWindow area_;
    std::vector<Cell> under_;
    TextScreen::CursorState cursor_{};
    std::uint8_t attribute_ = 7;
};

}  // namespace dh3
