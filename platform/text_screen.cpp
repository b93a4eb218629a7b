/*
 * Holds the screen as a row-major vector of 80 cells per row, addressed with 1-based screen
 * coordinates. A window bounds cursor motion, clearing, line insertion and scrolling. Output goes
 * through WriteChar, which handles the control bytes, the deferred wrap and scrolling inside the
 * window. CellAt and SetCell check their bounds, but the private At does not, so every caller of
 * At must keep coordinates on the screen.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace dh3 {

// Cells start as Cell's defaults, a blank in attribute 7.
TextScreen::TextScreen(int rows) : rows_(rows), cells_(static_cast<std::size_t>(rows) * kColumns) {
    window_ = TextWindow{1, 1, kColumns, rows_};
}

void TextScreen::SetRows(int rows) {
    rows_ = rows;
    // Unlike in the constructor, the cleared cells take the current attribute.
    cells_.assign(static_cast<std::size_t>(rows) * kColumns, Cell{' ', attribute_});
    window_ = TextWindow{1, 1, kColumns, rows_};
    column_ = row_ = 1;
    wrapPending_ = false;
}

void TextScreen::SetWindow(int left, int top, int right, int bottom) {
    // An invalid window is ignored entirely, leaving window and cursor as they were. For example,
    // SetWindow(10, 5, 9, 20) does nothing because left > right.
    if (left < 1 || top < 1 || right > kColumns || bottom > rows_ || left > right || top > bottom) return;
    window_ = TextWindow{left, top, right, bottom};
    column_ = left;
    row_ = top;
    wrapPending_ = false;
}

void TextScreen::GotoXY(int x, int y) {
    // In a window with left 11 and top 3, GotoXY(1, 1) puts the cursor at screen column 11, row 3.
    int column = window_.left + x - 1;
    int row = window_.top + y - 1;
    if (x < 1 || y < 1 || column > window_.right || row > window_.bottom) return;
    column_ = column;
    row_ = row;
    wrapPending_ = false;
}

void TextScreen::RestoreCursor(const CursorState& state) {
    // The position is clamped to the whole screen, not to the window, so a state saved under
    // another window or row count still lands on the screen.
    column_ = std::clamp(state.column, 1, kColumns);
    row_ = std::clamp(state.row, 1, rows_);
    wrapPending_ = state.wrapPending;
}

void TextScreen::SetTextColor(int color) {
    // A color of 16 or more sets bit 7. For example, SetTextColor(14) on attribute 0x17 gives
    // 0x1E.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (color & 0x0F) | (color & 0x10 ? 0x80 : 0));
}

void TextScreen::SetTextBackground(int color) {
    // Only bits 4-6 change, so a bit 7 set through SetTextColor survives. Colors above 7 wrap
    // around, so 9 acts as 1.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((color & 0x07) << 4));
}

void TextScreen::ClearRectangle(int left, int top, int right, int bottom) {
    // The rectangle is clipped to the screen, not to the window. A rectangle left empty after
    // clipping draws nothing.
    left = std::max(left, 1);
    top = std::max(top, 1);
    right = std::min(right, kColumns);
    bottom = std::min(bottom, rows_);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) At(column, row) = Cell{' ', attribute_};
    }
}

void TextScreen::ClearScreen() {
    ClearRectangle(window_.left, window_.top, window_.right, window_.bottom);
    column_ = window_.left;
    row_ = window_.top;
    wrapPending_ = false;
}

void TextScreen::ClearToEndOfLine() {
    ClearRectangle(column_, row_, window_.right, row_);
}

void TextScreen::InsertLine() {
    // Rows are copied bottom-up so that each row is read before it is overwritten. The window's
    // last row falls off.
    for (int row = window_.bottom; row > row_; --row) {
        for (int column = window_.left; column <= window_.right; ++column)
            At(column, row) = At(column, row - 1);
    }
    ClearRectangle(window_.left, row_, window_.right, row_);
}

void TextScreen::DeleteLine() {
    // Rows are copied top-down; the cursor row is overwritten first and the bottom row is then
    // blanked.
    for (int row = row_; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column)
            At(column, row) = At(column, row + 1);
    }
    ClearRectangle(window_.left, window_.bottom, window_.right, window_.bottom);
}

void TextScreen::ScrollUp() {
    for (int row = window_.top; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column)
            At(column, row) = At(column, row + 1);
    }
    ClearRectangle(window_.left, window_.bottom, window_.right, window_.bottom);
}

void TextScreen::LineFeed() {
    // Only the window scrolls, and only when the cursor is on its bottom row.
    if (row_ < window_.bottom) {
        ++row_;
    } else {
        ScrollUp();
    }
}

void TextScreen::WriteChar(std::uint8_t character) {
    switch (character) {
        case 7:
            if (beep_) beep_();
            return;
        case 8:
            wrapPending_ = false;
            // Backspace only moves the cursor and stops at the window's left edge. It neither
            // erases nor goes back to the previous line.
            if (column_ > window_.left) --column_;
            return;
        case 10:
            wrapPending_ = false;
            LineFeed();
            return;
        case 13:
            wrapPending_ = false;
            column_ = window_.left;
            return;
        default:
            break;
    }
    // The wrap owed by the previous character happens now. With the cursor one column before the
    // window's right edge, "AB" puts A in the last column and B at the start of the next row,
    // scrolling if needed.
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = window_.left;
        LineFeed();
    }
    At(column_, row_) = Cell{character, attribute_};
    if (column_ < window_.right) {
        ++column_;
    } else {
        wrapPending_ = true;
    }
}

void TextScreen::Write(std::string_view text) {
    for (unsigned char c : text) WriteChar(c);
}

Cell TextScreen::CellAt(int column, int row) const {
    // Coordinates off the screen read as a default blank, so RowText of a row that does not exist
    // gives 80 spaces.
    if (column < 1 || column > kColumns || row < 1 || row > rows_) return Cell{};
    return cells_[(row - 1) * kColumns + (column - 1)];
}

void TextScreen::SetCell(int column, int row, Cell cell) {
    if (column < 1 || column > kColumns || row < 1 || row > rows_) return;
    At(column, row) = cell;
}

std::string TextScreen::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= kColumns; ++column)
        text += static_cast<char>(CellAt(column, row).character);
    return text;
}

}  // namespace dh3
