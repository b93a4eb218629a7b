#include "game/lightbar_menu.h"

#include <string_view>

#include "common/text_helpers.h"
#include "door/door_session.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {

constexpr char kLeftMark = '\x11';
constexpr char kRightMark = '\x10';
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kUpCharacter = 30;
constexpr std::uint8_t kDownCharacter = 31;

// Rows and the column of a menu laid out around the middle of the screen (row 12, column 40).
struct MenuLayout {
    int titleRow;
    int firstItemRow;
    int footerRow;
    int itemColumn;
};

MenuLayout LayOut(const LightbarMenuDef& menu) {
    const int n = menu.ItemCount;
    int width = 0;
    for (int i = 0; i < n; ++i) width += static_cast<int>(menu.Texts[i].size() + menu.Keys[i].size()) + 3;
    MenuLayout layout;
    layout.titleRow = 12 - (n + 4) / 2;
    layout.firstItemRow = 12 - n / 2;
    layout.footerRow = 12 + (n + 4) / 2 - (n % 2 == 0 ? 1 : 0);
    layout.itemColumn = 40 - (width / n) / 2;
    return layout;
}

// Moves past the character under the cursor, leaving it as it is.
void SkipOneColumn() {
    const TextScreen& screen = Console().Screen;
    DoorGotoXY(screen.WhereX() + 1, screen.WhereY());
}

// Puts the two characters around an item's key, which stays as drawn.
void Enclose(const MenuLayout& layout, int item, int color, char left, char right) {
    DoorGotoXY(layout.itemColumn, layout.firstItemRow + item);
    DoorSetColor(color);
    DoorWrite(std::string_view(&left, 1));
    SkipOneColumn();
    DoorWrite(std::string_view(&right, 1));
}

void DrawItems(const LightbarMenuDef& menu, const MenuLayout& layout) {
    DoorSetColor(menu.TitleColor);
    DoorGotoXY(1, layout.titleRow);
    DoorWrite(CenterText(menu.MenuTitle));
    for (int i = 0; i < menu.ItemCount; ++i) {
        DoorGotoXY(layout.itemColumn, layout.firstItemRow + i);
        DoorSetColor(menu.BracketColor);
        DoorWrite("[");
        DoorSetColor(menu.KeyColor);
        DoorWrite(menu.Keys[i]);
        DoorSetColor(menu.BracketColor);
        DoorWrite("] ");
        DoorSetColor(menu.ItemColor);
        DoorWrite(menu.Texts[i]);
    }
}

// The footer and the mark on the first item; a caller who already typed ahead is not kept
// waiting for them.
void DrawFooterAndFirstMark(const LightbarMenuDef& menu, const MenuLayout& layout) {
    if (DoorKeyAvailable()) return;
    DoorSetColor(menu.TitleColor);
    DoorGotoXY(1, layout.footerRow);
    DoorWrite(CenterText(menu.MenuFooter));
    if (DoorKeyAvailable()) return;
    DoorGotoXY(layout.itemColumn, layout.firstItemRow);
    DoorSetColor(menu.MarkColor);
    DoorWrite(std::string_view(&kLeftMark, 1));
    DoorSetColor(menu.KeyColor);
    if (DoorKeyAvailable()) return;
    DoorWrite(menu.Keys[0]);
    DoorSetColor(menu.MarkColor);
    DoorWrite(std::string_view(&kRightMark, 1));
}

}  // namespace

char LightbarMenu(const LightbarMenuDef& definition) {
    const LightbarMenuDef menu = definition;
    DoorClearScreen();
    const MenuLayout layout = LayOut(menu);
    DrawItems(menu, layout);
    DrawFooterAndFirstMark(menu, layout);

    int selected = 0;
    for (;;) {
        std::uint8_t key = DoorReadKey();
        const int previous = selected;
        // Only the keypad's digits and the characters 30 and 31 move the bar: the caller's cursor
        // keys arrive as 5 and 24 and are ignored like any other key.
        if ((key == '8' || key == kUpCharacter) && selected > 0) --selected;
        if ((key == '2' || key == kDownCharacter) && selected < menu.ItemCount - 1) ++selected;
        for (int i = 0; i < menu.ItemCount; ++i) {
            if (!menu.Keys[i].empty() && UpCase(static_cast<char>(key)) == menu.Keys[i][0]) {
                selected = i;
                key = kEnter;
            }
        }
        Enclose(layout, previous, menu.BracketColor, '[', ']');
        Enclose(layout, selected, menu.MarkColor, kLeftMark, kRightMark);
        if (key == kEnter) {
            DoorSetColor(Door().DefaultForeground);
            return menu.Keys[selected].empty() ? '\0' : menu.Keys[selected][0];
        }
    }
}

}  // namespace dh3
