/*
 * Checks LightbarMenu's layout, key handling and colouring. Menus are built with MenuOf, keys are
 * typed on the scripted line, and the caller's screen is read back from the bytes the line
 * received. The layout test fixes the rows of title, items and footer and the bracket column for
 * menus of one, two, six and seven items. The key test walks the bar with number keys, control
 * characters and cursor sequences. The last two tests check which cells carry the mark, key,
 * bracket and item colours, and that a key already waiting means the footer is never drawn.
 */
#include "game/lightbar_menu.h"

#include <gtest/gtest.h>

#include "common/text_helpers.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using LightbarMenuTest = testing::GameTest;

// A menu of the given item texts with keys A, B, C, ...
LightbarMenuDef MenuOf(std::initializer_list<const char*> texts) {
    LightbarMenuDef menu;
    menu.MenuTitle = "Pick One";
    menu.MenuFooter = "The Footer Line";
    menu.TitleColor = 14;
    menu.KeyColor = 12;
    menu.ItemColor = 10;
    menu.MarkColor = 15;
    menu.BracketColor = 4;
    for (const char* text : texts) {
        // Keys are single letters from A in item order, so the sixth item's key is F.
        menu.Keys[menu.ItemCount] = std::string(1, static_cast<char>('A' + menu.ItemCount));
        menu.Texts[menu.ItemCount] = text;
        ++menu.ItemCount;
    }
    return menu;
}

const std::initializer_list<const char*> kSixItems = {"Purchase Men",
                                                      "Purchase Turns",
                                                      "Ask For Advice",
                                                      "Display Your Stats",
                                                      "Play Black Jack (Not Available)",
                                                      "Exit Town"};

std::string Trimmed(std::string text) {
    // Drops trailing blanks so rows can be compared with centred text; an all-blank row comes out
    // empty, since npos + 1 wraps to 0.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST_F(LightbarMenuTest, TheMenuIsLaidOutAroundTheMiddleOfTheScreen) {
    struct Case {
        std::initializer_list<const char*> texts;
        int titleRow, firstRow, footerRow, column;
    };
    // In every case the first item sits two rows under the title and the footer two rows under the
    // last item: seven items fill rows 9 to 15, and the footer is on row 17.
    const Case cases[] = {
        {kSixItems, 7, 9, 16, 30},
        {{"Purchase Men", "Purchase Turns", "Ask For Advice", "Display Your Stats",
          "Play Black Jack (Not Available)", "Exit Town", "Quit Dustharrow ]I["},
         7,
         9,
         17,
         30},
        {{"Go"}, 10, 12, 14, 37},             // width 6: column 40 - 3
        {{"North", "South"}, 9, 11, 14, 36},  // widths 9 and 9: column 40 - 4
    };
    for (const Case& c : cases) {
        const LightbarMenuDef menu = MenuOf(c.texts);
        line->TakeSent();
        line->TypeAt(clock.MonotonicMs() + 1000, "\r");  // after the footer is drawn
        LightbarMenu(menu);
        auto screen = testing::CallerScreenOf(line->sent);
        SCOPED_TRACE(menu.ItemCount);
        EXPECT_EQ(Trimmed(screen->RowText(c.titleRow)), CenterText("Pick One"));
        EXPECT_EQ(Trimmed(screen->RowText(c.footerRow)), CenterText("The Footer Line"));
        // The selected first item shows the marks in place of its brackets, the first mark at the
        // case's column.
        EXPECT_EQ(Trimmed(screen->RowText(c.firstRow)), std::string(c.column - 1, ' ') +
                                                            "\x11"
                                                            "A\x10 " +
                                                            *c.texts.begin());
        // Every other item keeps a blank, the opening bracket at the column and its key just right
        // of it.
        for (int item = 1; item < menu.ItemCount; ++item) {
            EXPECT_EQ(screen->RowText(c.firstRow + item).substr(c.column - 2, 3), " [" + menu.Keys[item]);
        }
    }
}

TEST_F(LightbarMenuTest, KeysMoveTheBarAndEnterOrAnItemsKeyChooses) {
    struct Case {
        const char* keys;
        char chosen;
    };
    const Case cases[] = {
        {"\r", 'A'},
        {"22\r", 'C'},
        {"8\r", 'A'},        // already at the top
        {"2222222\r", 'F'},  // stops at the bottom
        {"22228\r", 'D'},
        {"\x1f\x1f\x1e\r", 'B'},   // the characters 31 and 30
        {"\x1b[B\x1b[B\r", 'A'},   // the caller's cursor keys, read as 24 and 24
        {"\x1b[B2\x1b[A\r", 'B'},  // ... and as 24 and 5
        {"x9 5\r", 'A'},
        {"c", 'C'},
        {"22e", 'E'},
        {"2F", 'F'},
    };
    // Each case ends with the key that chooses, so no keys are left on the line for the next case.
    // Two cursor-down sequences leave the bar on A, so the codes they are read as move nothing; in
    // the following case only the 2 moves the bar.
    for (const Case& c : cases) {
        line->Type(c.keys);
        EXPECT_EQ(LightbarMenu(MenuOf(kSixItems)), c.chosen) << c.keys;
    }
}

TEST_F(LightbarMenuTest, TheMarksFollowTheSelectionAndTheKeyLettersStay) {
    // The moves arrive after the menu is drawn, so each step redraws the marks: down two to C,
    // then up one to B.
    line->TypeAt(1000, "22");
    line->TypeAt(2000, "8\r");
    EXPECT_EQ(LightbarMenu(MenuOf(kSixItems)), 'B');
    auto screen = testing::CallerScreenOf(line->sent);
    // Columns 30 to 33 of the item rows show that only B carries the marks, while A and C are back
    // in brackets.
    EXPECT_EQ(screen->RowText(9).substr(29, 4), "[A] ");
    EXPECT_EQ(screen->RowText(10).substr(29, 4),
              "\x11"
              "B\x10 ");
    EXPECT_EQ(screen->RowText(11).substr(29, 4), "[C] ");
    EXPECT_EQ(testing::ForegroundOf(screen->CellAt(30, 10)), 15);  // the mark colour
    EXPECT_EQ(testing::ForegroundOf(screen->CellAt(31, 10)), 12);  // the key keeps its colour
    EXPECT_EQ(testing::ForegroundOf(screen->CellAt(30, 11)), 4);   // the brackets are back
    EXPECT_EQ(testing::ForegroundOf(screen->CellAt(34, 11)), 10);
    // The menu hands the default colour back.
    EXPECT_EQ(line->sent.substr(line->sent.size() - 7), "\x1b[0;37m");
}

TEST_F(LightbarMenuTest, AKeyAlreadyWaitingSkipsTheFooterAndTheFirstMark) {
    // The key is already on the line before the menu draws, so it is read before the footer and
    // the first item's mark go out.
    line->Type("b");
    EXPECT_EQ(LightbarMenu(MenuOf(kSixItems)), 'B');
    EXPECT_EQ(line->sent.find("The Footer Line"), std::string::npos);
    // Only the choice is marked, never the first item.
    EXPECT_EQ(testing::CountOf(line->sent, "\x11"), 1);
    line->TakeSent();
    // A key one second later lets the footer and the first item's mark be drawn first, so two
    // marks are sent: the first item's, then B's.
    line->TypeAt(clock.MonotonicMs() + 1000, "b");
    LightbarMenu(MenuOf(kSixItems));
    EXPECT_NE(line->sent.find("The Footer Line"), std::string::npos);
    EXPECT_EQ(testing::CountOf(line->sent, "\x11"), 2);
}

}  // namespace
}  // namespace dh3
