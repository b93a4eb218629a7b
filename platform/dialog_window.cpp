/*
 * A dialog window saves the screen cells it covers, the cursor and the text attribute when opened,
 * draws a double frame with a centred title, and puts all of them back on Close. WriteText writes
 * only inside the frame. Open first closes any window the object already has open, so each object
 * covers one area at a time.
 */
#include "platform/dialog_window.h"

#include <algorithm>
#include <new>

#include "platform/text_window.h"

namespace dh3 {

bool DialogWindow::Open(int column, int row, int width, int height, std::string_view title) {
    Close();
    // The right and bottom edges are cut at the screen; a width or height of zero or less puts
    // right before left, which is refused.
    TextWindow area{column, row, std::min(column + width - 1, TextScreen::kColumns),
                    std::min(row + height - 1, screen_.Rows())};
    if (area.right < area.left || area.bottom < area.top) return false;
    try {
        // The cells are saved row by row, left to right, the same order Close writes them back.
        under_.assign(static_cast<std::size_t>((area.right - area.left + 1) * (area.bottom - area.top + 1)),
                      Cell{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::size_t index = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) under_[index++] = screen_.CellAt(x, y);
    }
    area_ = area;
    cursor_ = screen_.SaveCursor();
    attribute_ = screen_.TextAttr();
    open_ = true;

    DrawFramedWindow(screen_, area_, kDialogFrameAttribute, FrameStyle::Double());
    const int inner = area_.right - area_.left - 1;
    if (!title.empty() && inner >= 3) {
        std::string_view shown = title.substr(0, static_cast<std::size_t>(inner - 2));
        // The title is centred with a blank on each side: with 20 inner columns and a 5-letter
        // title, start is left + 1 + (20 - 5 - 2) / 2 = left + 7.
        const int start = area_.left + 1 + (inner - static_cast<int>(shown.size()) - 2) / 2;
        WriteAt(screen_, start, area_.top, " ", kDialogTitleAttribute);
        WriteAt(screen_, start + 1, area_.top, shown, kDialogTitleAttribute);
        WriteAt(screen_, start + 1 + static_cast<int>(shown.size()), area_.top, " ", kDialogTitleAttribute);
    }
    return true;
}

void DialogWindow::WriteText(int row, int column, std::string_view text) {
    if (!open_) return;
    const int screenRow = area_.top + row - 1;
    const int screenColumn = area_.left + column - 1;
    // Rows on the top or bottom frame and columns on or before the left frame are refused; room
    // stops the text before the right frame column.
    if (screenRow <= area_.top || screenRow >= area_.bottom || screenColumn <= area_.left) return;
    const int room = area_.right - screenColumn;  // up to the inner right edge
    if (room <= 0) return;
    WriteAt(screen_, screenColumn, screenRow, text.substr(0, static_cast<std::size_t>(room)),
            kDialogTextAttribute);
}

void DialogWindow::Close() {
    if (!open_) return;
    std::size_t index = 0;
    for (int y = area_.top; y <= area_.bottom; ++y) {
        for (int x = area_.left; x <= area_.right; ++x) screen_.SetCell(x, y, under_[index++]);
    }
    screen_.RestoreCursor(cursor_);
    screen_.SetTextAttr(attribute_);
    under_.clear();
    open_ = false;
}

}  // namespace dh3
