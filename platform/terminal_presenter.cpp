/*
 * Draws a TextScreen of CP437 cells onto a terminal with ANSI escape sequences, keeping in shown_
 * a copy of what the terminal shows so that each Present sends only the cells that differ.
 * OpenIfTerminal builds one only for a terminal, and the constructor clears the terminal and turns
 * automatic wrap off. Present redraws everything after a SIGWINCH or a change in the row count.
 * Restore, which the destructor also runs, puts back wrap, colors and the cursor, after which
 * Present sends nothing.
 */
#include "platform/terminal_presenter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/pc_colors.h"
#include "platform/signals.h"

namespace dh3 {
namespace {

// The VGA palette.
constexpr unsigned kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// AppendRgb(out, 38, 0xAA5500) appends "38;2;170;85;0".
void AppendRgb(std::string& out, int selector, unsigned rgb) {
    out += std::to_string(selector) + ";2;" + std::to_string(rgb >> 16) + ";" +
           std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

// The low four bits choose the foreground, bits 4 to 6 the background and bit 7 a bright
// background. For example, 0x1E in true color gives "\x1b[0;38;2;255;255;85;48;2;0;0;170m". The
// leading 0 resets whatever an earlier sequence set.
std::string Sgr(std::uint8_t attribute, bool trueColor) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    bool brightBackground = (attribute & 0x80) != 0;
    std::string out = "\x1b[0;";
    if (trueColor) {
        AppendRgb(out, 38, kVgaRgb[foreground]);
        out += ';';
        AppendRgb(out, 48, kVgaRgb[background + (brightBackground ? 8 : 0)]);
    } else {
        out += std::to_string((foreground & 8 ? 90 : 30) + AnsiHueOf(foreground)) + ";" +
               std::to_string((brightBackground ? 100 : 40) + AnsiHueOf(background));
    }
    return out + "m";
}

// Columns and rows count from 1 and the row comes first: MoveTo(5, 2) is "\x1b[2;5H".
std::string MoveTo(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::unique_ptr<TerminalPresenter> TerminalPresenter::OpenIfTerminal(int fd) {
    if (!::isatty(fd)) return nullptr;
    return std::unique_ptr<TerminalPresenter>(new TerminalPresenter(fd));
}

TerminalPresenter::TerminalPresenter(int fd) : fd_(fd) {
    const char* colorTerm = std::getenv("COLORTERM");
    // Only these two COLORTERM values choose 24-bit colors; otherwise the 16 ANSI colors are used.
    options_.trueColor = colorTerm != nullptr &&
                         (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0);
    QuerySize();
    // Clear the terminal, no automatic wrap (so the last column never scrolls it).
    Emit("\x1b[0m\x1b[?7l\x1b[2J\x1b[H");
}

TerminalPresenter::~TerminalPresenter() {
    Restore();
}

void TerminalPresenter::QuerySize() {
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        options_.visibleRows = size.ws_row;
        options_.visibleColumns = size.ws_col;
    }
}

void TerminalPresenter::Emit(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
        // A terminal held with Ctrl-S keeps the write waiting; a termination signal ends the wait.
        if (written < 0 && errno == EINTR && !TerminationRequested()) continue;
        if (written <= 0) return;  // the terminal is gone; nothing to show it on
        done += static_cast<std::size_t>(written);
    }
}

std::string TerminalPresenter::Frame(const std::vector<Cell>& before, const TextScreen& now,
                                     const Options& options) {
    std::string out;
    int rows = std::min(options.visibleRows, now.Rows());
    int columns = std::min(options.visibleColumns, TextScreen::kColumns);
    int cursorColumn = -1, cursorRow = -1;
    int attribute = -1;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            Cell cell = now.CellAt(column, row);
            // The index always uses the full TextScreen::kColumns stride, even when fewer columns
            // are visible, matching how Present lays out shown_.
            std::size_t index = static_cast<std::size_t>((row - 1) * TextScreen::kColumns + (column - 1));
            // An empty before, as after a clear, sends every visible cell.
            if (index < before.size() && before[index] == cell) continue;
            // After a cell is written the cursor stands one column further on, so a run of changed
            // cells in one row needs a single move.
            if (row != cursorRow || column != cursorColumn) out += MoveTo(column, row);
            // attribute starts at -1, which no uint8_t matches, so the first cell sent always
            // carries its colors.
            if (cell.attribute != attribute) {
                out += Sgr(cell.attribute, options.trueColor);
                attribute = cell.attribute;
            }
            if (options.utf8) {
                AppendUtf8(out, Cp437ToUnicode(cell.character));
            } else {
                out += IsTerminalControl(cell.character) ? ' ' : static_cast<char>(cell.character);
            }
            cursorRow = row;
            cursorColumn = column + 1;
        }
    }
    return out;
}

void TerminalPresenter::Present(const TextScreen& screen) {
    if (restored_) return;
    std::string out;
    if (TakeResizeRequest()) {
        QuerySize();
        shown_.clear();
        // After a resize, old text may be left anywhere: the terminal is cleared and, with shown_
        // empty, the screen is drawn whole.
        out += "\x1b[0m\x1b[2J";
    }
    if (shownRows_ != screen.Rows()) shown_.clear();
    neededRows_ = std::max(neededRows_, screen.Rows());
    // tooSmall_ is never reset here, so SizeAdvice keeps reporting once any screen did not fit;
    // neededRows_ is the tallest screen seen.
    if (options_.visibleRows < screen.Rows() || options_.visibleColumns < TextScreen::kColumns)
        tooSmall_ = true;

    std::string frame = Frame(shown_, screen, options_);
    shown_.resize(static_cast<std::size_t>(screen.Rows()) * TextScreen::kColumns);
    for (int row = 1; row <= screen.Rows(); ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            // Cells outside the visible area were not sent, so they are recorded as Cell{0, 0xFF}
            // instead of the screen's content.
            shown_[static_cast<std::size_t>((row - 1) * TextScreen::kColumns + column - 1)] =
                row <= options_.visibleRows && column <= options_.visibleColumns ? screen.CellAt(column, row)
                                                                                 : Cell{0, 0xFF};
        }
    }
    shownRows_ = screen.Rows();
    int column = screen.CursorColumn(), row = screen.CursorRow();
    bool visible = screen.CursorVisible() && row <= options_.visibleRows && column <= options_.visibleColumns;
    // Nothing changed: nothing to send.
    if (out.empty() && frame.empty() && column == shownCursorColumn_ && row == shownCursorRow_ &&
        visible == shownCursorVisible_) {
        return;
    }
    // The cursor is hidden while the cells are written and shown again only when it is visible and
    // inside the terminal; when it is outside, it is not moved.
    out += "\x1b[?25l" + frame;
    if (row <= options_.visibleRows && column <= options_.visibleColumns) out += MoveTo(column, row);
    if (visible) out += "\x1b[?25h";
    shownCursorColumn_ = column;
    shownCursorRow_ = row;
    shownCursorVisible_ = visible;
    Emit(out);
}

void TerminalPresenter::SendCodePageBytes() {
    options_.utf8 = false;
    // Emptying shown_ makes the next Present redraw every cell in the new encoding.
    shown_.clear();
}

void TerminalPresenter::Beep() {
    Emit("\a");
}

void TerminalPresenter::Restore() {
    if (restored_) return;
    restored_ = true;
    // The cursor goes to the line after the last one in use, so the picture stays readable above
    // the shell's prompt; only a picture that fills the terminal scrolls by a line.
    int visibleRows = std::min(options_.visibleRows, shownRows_);
    int lastUsed = 0;
    for (int row = 1; row <= visibleRows; ++row) {
        for (int column = 1; column <= std::min(options_.visibleColumns, TextScreen::kColumns); ++column) {
            Cell cell = shown_[static_cast<std::size_t>((row - 1) * TextScreen::kColumns + column - 1)];
            // A row counts as used when it holds a character other than a space or a background
            // other than black (bits 4 to 6).
            if (cell.character != ' ' || (cell.attribute & 0x70) != 0) lastUsed = row;
        }
    }
    std::string out = "\x1b[0m\x1b[?7h\x1b[?25h";
    // With 25 visible rows and row 10 the last used, the cursor goes to row 11. When row 25 is
    // used, the cursor goes to row 25 and the CR LF scrolls one line. When no row is used,
    // lastUsed is 0 and the cursor goes to row 1.
    out += lastUsed < options_.visibleRows ? MoveTo(1, lastUsed + 1) : MoveTo(1, lastUsed) + "\r\n";
    Emit(out);
}

std::string TerminalPresenter::SizeAdvice() const {
    if (!tooSmall_) return "";
    return "The screen needs a terminal of 80 columns and " + std::to_string(neededRows_) +
           " rows to show everything (this one has " + std::to_string(options_.visibleColumns) + " x " +
           std::to_string(options_.visibleRows) + ").";
}

}  // namespace dh3
