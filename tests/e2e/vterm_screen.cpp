/*
 * Wraps a libvterm terminal so that tests can read what a program's output draws. Feed hands bytes
 * to libvterm, whose callbacks fill this object's state: the answers the terminal sends back,
 * whether the cursor is visible, and the rows pushed off the top. The readers turn the door's
 * 1-based column and row into libvterm's 0-based position and write each cell's code points as
 * UTF-8. ColoursAt reduces each cell's colours to 16-colour palette indexes.
 */
#include "tests/e2e/vterm_screen.h"

#include <vterm.h>

#include <stdexcept>

namespace dh3::e2e {
namespace {

VTermScreenCell CellOf(VTermScreen* screen, int column, int row) {
    VTermScreenCell cell{};
    // VTermPos takes the row first, both counted from 0, so column 3 of row 1 becomes {0, 2}.
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
}

int PaletteIndex(const VTermColor& colour, bool isForeground, bool bold) {
    // A default foreground counts as 7, or as 15 when bold; a default background counts as 0.
    if (isForeground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return bold ? 15 : 7;
    if (!isForeground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
    // The door's screens use the 16 palette colours only; anything else shows as an impossible
    // index so that a comparison fails.
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -1;
    return colour.indexed.idx;
}

}  // namespace

// The code point's range picks 1 to 4 bytes; for example U+2591 is below 0x10000 and gives E2 96
// 91.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

VtermScreen::VtermScreen(int rows, int columns)
    : rows_(rows), columns_(columns), terminal_(vterm_new(rows, columns)) {
    if (terminal_ == nullptr) throw std::runtime_error("libvterm could not make a terminal");
    // The fed bytes are decoded as UTF-8, not as single-byte characters.
    vterm_set_utf8(terminal_, 1);
    // Bold palette colours show bright, as on the PC screen and in most terminals.
    vterm_state_set_bold_highbright(vterm_obtain_state(terminal_), 1);
    // The terminal's answers, such as cursor position reports, collect in replies_ until
    // TakeReplies hands them out.
    vterm_output_set_callback(
        terminal_,
        [](const char* bytes, size_t length, void* user) {
            static_cast<VtermScreen*>(user)->replies_.append(bytes, length);
        },
        this);
    screen_ = vterm_obtain_screen(terminal_);
    // The table is built once and shared by every instance; each instance tells its callbacks
    // apart by the user pointer. Only the property and scroll-off callbacks are set, the rest stay
    // zero.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks table{};
        table.settermprop = [](VTermProp property, VTermValue* value, void* user) {
            return VtermScreen::OnTermProperty(property, value, user);
        };
        table.sb_pushline = [](int columns, const VTermScreenCell* cells, void* user) {
            return VtermScreen::OnScrollOff(columns, cells, user);
        };
        return table;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
    // screen_ was obtained from terminal_, so only terminal_ is freed.
    vterm_free(terminal_);
}

int VtermScreen::OnTermProperty(int property, void* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) {
        static_cast<VtermScreen*>(user)->cursorVisible_ = static_cast<VTermValue*>(value)->boolean != 0;
    }
    // Returning 1 tells libvterm that the property was accepted; properties other than cursor
    // visibility are ignored.
    return 1;
}

// Each cell of the pushed row becomes its UTF-8 text, and an empty cell becomes a blank.
int VtermScreen::OnScrollOff(int columns, const void* cells, void* user) {
    const auto* row = static_cast<const VTermScreenCell*>(cells);
    std::string text;
    for (int column = 0; column < columns; ++column) {
        if (row[column].chars[0] == 0) {
            text += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && row[column].chars[i] != 0; ++i) {
            AppendUtf8(text, row[column].chars[i]);
        }
    }
    // An all-blank row gives npos, and npos + 1 wraps to 0, so the row becomes empty; "AB"
    // followed by 78 blanks keeps "AB".
    text.erase(text.find_last_not_of(' ') + 1);
    static_cast<VtermScreen*>(user)->scrolledOff_.push_back(text);
    return 1;
}

void VtermScreen::Feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

std::string VtermScreen::TakeReplies() {
    std::string replies;
    // Swapping empties replies_, so each answer is returned only once.
    replies.swap(replies_);
    return replies;
}

std::string VtermScreen::CharacterAt(int column, int row) const {
    VTermScreenCell cell = CellOf(screen_, column, row);
    std::string text;
    if (cell.chars[0] == 0) return " ";
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) AppendUtf8(text, cell.chars[i]);
    return text;
}

std::string VtermScreen::Text(int column, int row, int length) const {
    std::string text;
    // Reading stops at the last column, so Text(79, 1, 5) on 80 columns yields 2 cells.
    for (int i = 0; i < length && column + i <= columns_; ++i) text += CharacterAt(column + i, row);
    return text;
}

std::string VtermScreen::FullRow(int row) const {
    return Text(1, row, columns_);
}

std::string VtermScreen::Row(int row) const {
    std::string text = FullRow(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

CellColours VtermScreen::ColoursAt(int column, int row) const {
    VTermScreenCell cell = CellOf(screen_, column, row);
    const bool bold = cell.attrs.bold != 0;
    return CellColours{PaletteIndex(cell.fg, true, bold), PaletteIndex(cell.bg, false, false)};
}

bool VtermScreen::Contains(std::string_view text) const {
    std::string all;
    // The full rows are joined without separators and keep their blanks, so text that runs over a
    // row's end still matches.
    for (int row = 1; row <= rows_; ++row) all += FullRow(row);
    return all.find(text) != std::string::npos;
}

std::string VtermScreen::Dump() const {
    std::string dump;
    for (const std::string& row : scrolledOff_) dump += "  ^ |" + row + "\n";
    for (int row = 1; row <= rows_; ++row) {
        std::string number = std::to_string(row);
        // Row numbers are right-aligned in three places, so row 7 begins "  7 |".
        dump += std::string(3 - number.size(), ' ') + number + " |" + Row(row) + "\n";
    }
    return dump;
}

}  // namespace dh3::e2e
