#pragma once
// The virtual text-mode screen: 80 columns of cells (a CP437 character and a colour attribute)
// with a text window, a cursor and the console operations of a PC text screen. Every program
// draws here; a presenter mirrors it on a real terminal.
//
// Attributes are PC attributes: foreground in bits 0-3, background in bits 4-6, and bit 7 a bright
// background (the display runs with bright backgrounds instead of blinking).
//
// Writing a character into the window's last column leaves the cursor there with a wrap pending,
// as standard terminals do: the next printable character wraps, a CR or LF does not add a line.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dh3 {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 7;
    bool operator==(const Cell&) const = default;
};

struct TextWindow {
    int left = 1, top = 1, right = 80, bottom = 25;  // screen coordinates, inclusive
};

class TextScreen {
  public:
    static constexpr int kColumns = 80;

    explicit TextScreen(int rows = 25);

    int Rows() const { return rows_; }
    // Changes the number of rows; the window becomes the whole screen and the screen is cleared.
    void SetRows(int rows);

    void SetWindow(int left, int top, int right, int bottom);
    const TextWindow& Window() const { return window_; }

    // Cursor positions relative to the window. A position outside the window is ignored.
    void GotoXY(int x, int y);
    int WhereX() const { return column_ - window_.left + 1; }
    int WhereY() const { return row_ - window_.top + 1; }
    int CursorColumn() const { return column_; }  // screen coordinates
    int CursorRow() const { return row_; }
    bool CursorVisible() const { return cursorVisible_; }
    // The whole cursor state, for drawing elsewhere and coming back.
    struct CursorState {
        int column, row;
        bool wrapPending;
    };
    CursorState SaveCursor() const { return CursorState{column_, row_, wrapPending_}; }
    void RestoreCursor(const CursorState& state);
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    std::uint8_t TextAttr() const { return attribute_; }
    void SetTextAttr(std::uint8_t attribute) { attribute_ = attribute; }
    void SetTextColor(int color);       // 0-15
    void SetTextBackground(int color);  // 0-7

    void ClearScreen();       // the window, cursor home
    void ClearToEndOfLine();  // from the cursor to the window's right edge
    void InsertLine();        // at the cursor row, lines below move down
    void DeleteLine();
    // Fills a rectangle in screen coordinates with blanks in the current attribute.
    void ClearRectangle(int left, int top, int right, int bottom);

    // Writes with the console's control characters: 7 beeps, 8 moves left, 10 moves down,
    // 13 goes to the window's first column; every other byte is shown as its glyph.
    void Write(std::string_view text);
    void WriteChar(std::uint8_t character);

    Cell CellAt(int column, int row) const;  // screen coordinates
    void SetCell(int column, int row, Cell cell);
    std::string RowText(int row) const;  // the characters of a screen row

    void SetBeepHandler(std::function<void()> handler) { beep_ = std::move(handler); }

  private:
    void LineFeed();
    void ScrollUp();
    Cell& At(int column, int row) { return cells_[(row - 1) * kColumns + (column - 1)]; }

    int rows_;
    std::vector<Cell> cells_;
    TextWindow window_;
    int column_ = 1, row_ = 1;
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
    std::uint8_t attribute_ = 7;
    std::function<void()> beep_;
};

}  // namespace dh3
