#include "platform/input_fields.h"

#include <algorithm>
#include <vector>

#include "platform/local_console.h"
#include "platform/local_key_wait.h"
#include "platform/text_window.h"

namespace dh3 {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;

// Where the typed text stands: behind the prompt, as many cells as the field has or the row has left.
struct FieldPlace {
    int column;
    int row;
    int room;
    int length;  // characters the field takes
};

FieldPlace DrawPrompt(TextScreen& screen, int column, int row, const std::string& prompt, int length) {
    WriteAt(screen, column, row, prompt, kFieldPromptAttribute);
    const int fieldColumn = std::min(column + static_cast<int>(prompt.size()), TextScreen::kColumns);
    const int room = std::clamp(TextScreen::kColumns - fieldColumn + 1, 1, std::max(length, 1));
    return FieldPlace{fieldColumn, row, room, std::max(length, 1)};
}

// Shows the end of the text that fits; while typing, a field that scrolls keeps its last cell free
// for the cursor.
void DrawContent(TextScreen& screen, const FieldPlace& place, const std::string& content,
                 std::uint8_t attribute, bool typing) {
    const int size = static_cast<int>(content.size());
    int shown = std::min(size, place.room);
    if (typing && size >= place.room && place.room < place.length) shown = place.room - 1;
    std::string cells = content.substr(static_cast<std::size_t>(size - shown));
    cells.resize(static_cast<std::size_t>(place.room), ' ');
    WriteAt(screen, place.column, place.row, cells, attribute);
    const int cursorColumn = place.column + std::min(shown, place.room - 1);
    screen.RestoreCursor(TextScreen::CursorState{cursorColumn, place.row, false});
}

// The next key of the field; extended keys (0 and a scan code) mean nothing to a field and are
// passed over. Escape also stands for a keyboard that will give no more keys.
std::uint8_t FieldKey() {
    for (;;) {
        std::optional<std::uint8_t> key = WaitLocalKey();
        if (!key) return kEscape;
        if (*key != 0) return *key;
        if (!WaitLocalKey()) return kEscape;
    }
}

std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::size_t position = !text.empty() && text[0] == '-' ? 1 : 0;
    if (position >= text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; position < text.size(); ++position) {
        if (text[position] < '0' || text[position] > '9') return std::nullopt;
        value = value * 10 + (text[position] - '0');
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<std::int32_t>(text[0] == '-' ? -value : value);
}

// Beeps and shows the refusal under the field until a key is pressed, then puts back what was
// there. False when the keyboard has closed.
bool RefuseNumber(TextScreen& screen, const IntegerField& field) {
    screen.Write("\a");
    const int row = field.row < screen.Rows() ? field.row + 1 : field.row - 1;
    const std::string text = kInvalidNumberText;
    std::vector<Cell> under;
    for (int column = field.column; column < field.column + static_cast<int>(text.size()); ++column) {
        under.push_back(screen.CellAt(std::min(column, TextScreen::kColumns), row));
    }
    WriteAt(screen, field.column, row, text, kFieldRefusalAttribute);
    screen.RestoreCursor(TextScreen::CursorState{
        std::min(field.column + static_cast<int>(text.size()), TextScreen::kColumns), row, false});
    const bool closed = WaitLocalKey() == std::nullopt;
    for (std::size_t i = 0; i < under.size(); ++i) {
        const int column = field.column + static_cast<int>(i);
        if (column <= TextScreen::kColumns) screen.SetCell(column, row, under[i]);
    }
    return !closed;
}

}  // namespace

std::optional<std::int32_t> ReadIntegerField(const IntegerField& field) {
    TextScreen& screen = Console().Screen;
    const FieldPlace place = DrawPrompt(screen, field.column, field.row, field.prompt, field.width);
    for (;;) {
        std::string content = std::to_string(field.start);
        bool untouched = true;
        for (;;) {
            DrawContent(screen, place, content, kFieldAttribute, true);
            const std::uint8_t key = FieldKey();
            if (key == kEscape) return std::nullopt;
            if (key == kEnter) break;
            if (key == kBackspace) {
                if (!content.empty()) content.pop_back();
                untouched = false;
                continue;
            }
            const bool digit = key >= '0' && key <= '9';
            const bool sign = key == '-' && field.minimum < 0;
            if (!digit && !sign) continue;
            // The starting value is offered as a whole: typing replaces it.
            if (untouched) content.clear();
            untouched = false;
            if (sign && !content.empty()) continue;
            if (static_cast<int>(content.size()) < field.width) content += static_cast<char>(key);
        }
        std::optional<std::int32_t> value = WholeNumber(content);
        if (value && *value >= field.minimum && *value <= field.maximum) {
            DrawContent(screen, place, content, kFieldDoneAttribute, false);
            return value;
        }
        if (!RefuseNumber(screen, field)) return std::nullopt;
    }
}

std::optional<std::string> ReadTextField(const TextField& field) {
    TextScreen& screen = Console().Screen;
    const FieldPlace place = DrawPrompt(screen, field.column, field.row, field.prompt, field.maxLength);
    std::string content = field.start.substr(0, static_cast<std::size_t>(std::max(field.maxLength, 0)));
    bool untouched = field.offered;
    for (;;) {
        DrawContent(screen, place, content, kFieldAttribute, true);
        const std::uint8_t key = FieldKey();
        if (key == kEscape) return std::nullopt;
        if (key == kEnter) {
            DrawContent(screen, place, content, kFieldDoneAttribute, false);
            return content;
        }
        if (key == kBackspace) {
            if (!content.empty()) content.pop_back();
            untouched = false;
        } else if (key >= 32) {
            if (untouched) content.clear();
            untouched = false;
            if (static_cast<int>(content.size()) < field.maxLength) content += static_cast<char>(key);
        }
    }
}

}  // namespace dh3
