/*
 * Drives the town visit through the game fixture: keys are queued on the test line, ZoomLook or
 * the travel and main-menu loops read them, and the checks read back what was sent to the caller
 * and the player record. The fixture puts a town at row 10, column 1 and places the player on it,
 * so each test starts standing in the town. Output is rendered into caller screens to check rows
 * and colours. Purchases, the quit item under ten turns, advice, and stack depth over repeated
 * visits are checked through the stored record and the sent text.
 */
#include "game/town.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "common/terrain.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "game/main_menu.h"
#include "game/map_travel.h"
#include "game/zoom_look.h"
#include "platform/delay.h"
#include "platform/run_time_error.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

class TownTest : public testing::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The town at row 10, column 1 is the square the travel tests below expect the player to
        // stand on and come back to.
        MakeTown(10, 1);
        PlaceAt(10, 1);
    }
    void MakeTown(int row, int column) {
        // Only the terrain of the square changes; its other fields stay as the fixture left them.
        ChangeSquare(row, column, [](MapCell& cell) { cell.Terrain = kTown; });
    }
    // Tests change fields here and call SavePlayer before a visit; after the visit the same
    // reference shows what the visit left.
    PlayerRecord& Player() { return Visit().CurrentPlayer; }
    // Zooms in on the town with the keys typed; the picture's key prompt takes the first.
    void VisitWith(std::string_view keys) {
        // Drops what earlier visits sent, so each visit's checks see only its own output.
        line->TakeSent();
        line->Type(keys);
        ZoomLook();
    }
};

std::string Trimmed(std::string text) {
    // When the text is empty or all blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and
    // the whole text is erased; otherwise only the trailing blanks go.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST_F(TownTest, ZoomingInShowsThePictureThenTheMenuAndLeavingSkipsTheReport) {
    // The space answers the picture's key prompt; the f, typed only later, leaves the town from
    // the menu.
    line->Type(" ");
    line->TypeAt(1000, "f");  // after the menu is drawn whole
    ZoomLook();
    const std::string& sent = line->sent;
    // Everything before the first key prompt is the picture alone, so it can be rendered apart
    // from the menu drawn after it.
    const std::size_t prompt = sent.find("Press ");
    ASSERT_NE(prompt, std::string::npos);
    auto picture = testing::CallerScreenOf(sent.substr(0, prompt));
    EXPECT_EQ(Trimmed(picture->RowText(3)).substr(15),
              "Wow!  It's a Town!  We haven't seen one of these in a long");
    EXPECT_EQ(Trimmed(picture->RowText(4)).substr(15), "time!");
    // Row 8 is one character repeated across all 80 columns.
    EXPECT_EQ(picture->RowText(8), std::string(80, '\xc4'));
    EXPECT_EQ(Trimmed(picture->RowText(19)), std::string(36, ' ') + "Maybe?");
    // Rows 11 to 17 each contain this character at least once.
    for (int row = 11; row <= 17; ++row) EXPECT_NE(picture->RowText(row).find('\xdb'), std::string::npos);
    EXPECT_EQ(testing::ForegroundOf(picture->CellAt(8, 3)), 6);  // the brown hat
    EXPECT_EQ(testing::ForegroundOf(picture->CellAt(8, 4)), 4);  // over a red face
    // The picture leaves the cursor on row 20 with plain attributes; the prompt follows below.
    EXPECT_NE(sent.find("\x1b[20;1H\x1b[0m\x1b[21;1H\r\n\x1b[1;31mPress "), std::string::npos);

    // Rendering the whole output leaves the menu, drawn after the picture, on the screen.
    auto menu = testing::CallerScreenOf(sent);
    EXPECT_EQ(Trimmed(menu->RowText(7)), CenterText("You are in a Dustharrow"));
    EXPECT_EQ(Trimmed(menu->RowText(9)), std::string(29, ' ') + "[A] Purchase Men");
    EXPECT_EQ(Trimmed(menu->RowText(14)), std::string(29, ' ') +
                                              "\x11"
                                              "F\x10 Exit Town");
    EXPECT_EQ(Trimmed(menu->RowText(15)), "Please Come Again!");
    EXPECT_EQ(Trimmed(menu->RowText(16)), CenterText("Make Sure NumLock Is On, Use Arrow Keys To Move"));
    // At the fixture's turn count the quit item is absent; the next test shows it at nine turns.
    EXPECT_EQ(sent.find("Quit Dustharrow ]I["), std::string::npos);
    // The travel that follows tells about the square; this look does not.
    EXPECT_EQ(sent.find("There isn't a camp here."), std::string::npos);
    // Leaving sets a request that is taken once: the first call returns true and the second, with
    // nothing left to take, false.
    EXPECT_TRUE(TakeTravelFromTown());
    EXPECT_FALSE(TakeTravelFromTown());
}

TEST_F(TownTest, BelowTenTurnsTheMenuOffersToQuit) {
    // Nine turns, one under the ten from which the quit item is dropped; the item takes row 15 and
    // pushes the last line from row 16 to row 17.
    Player().Turns = 9;
    SavePlayer();
    line->Type(" ");
    line->TypeAt(1000, "f");
    ZoomLook();
    auto menu = testing::CallerScreenOf(line->sent);
    EXPECT_EQ(Trimmed(menu->RowText(7)), CenterText("You are in a Dustharrow"));
    EXPECT_EQ(Trimmed(menu->RowText(15)).substr(29), "[G] Quit Dustharrow ]I[");
    EXPECT_EQ(Trimmed(menu->RowText(17)), CenterText("Make Sure NumLock Is On, Use Arrow Keys To Move"));
}

TEST_F(TownTest, TheCompanionTerminalGetsThePicturesCode) {
    // With the terminal flag set, the output starts with two clear-and-home pairs and a short code
    // instead of the picture's text; rfind at position 0 tests only the start.
    Visit().TerminalDetected = true;
    VisitWith(" f");
    EXPECT_EQ(line->sent.rfind("\x1b[2J\x1b[H\x1b[2J\x1b[H\x11\x14"
                               "D\x1b[21;1H",
                               0),
              0u);
    EXPECT_EQ(line->sent.find("Wow!"), std::string::npos);
}

TEST_F(TownTest, TheBarAndTheItemKeysChooseButTheCursorKeysDoNot) {
    struct Case {
        const char* keys;
        const char* shown;
    };
    // Each choice is answered so that it changes nothing, then the town is left.
    const Case cases[] = {
        {" c"
         "n"
         "f",
         "Would you like to get advice for 150 gold pieces? "},
        {" 22\r"
         "n"
         "f",
         "Would you like to get advice for 150 gold pieces? "},
        {" \x1b[B\x1b[B\r"
         "0\r "
         "f",
         "Men cost 50 gold pieces each."},
        {" 2\r"
         "0\r "
         "f",
         "Turns cost 75 gold pieces each."},
        {" d"
         " "
         "f",
         "Your Current Status"},
    };
    // Numpad 2 moves the bar down one item: " 22\r" moves from the first item to the third,
    // advice, and " 2\r" to the second, turns. The two escape arrow sequences leave the bar on the
    // first item, so Enter picks men. Letters choose their item directly.
    for (const Case& c : cases) {
        VisitWith(c.keys);
        EXPECT_NE(line->sent.find(c.shown), std::string::npos) << c.keys;
        // Every answer declines, so the starting 1000 gold is untouched.
        EXPECT_EQ(Player().Gold, 1000);
    }
}

TEST_F(TownTest, PurchasesAreLimitedByTheGoldAndTheTurnCounter) {
    struct Case {
        std::int32_t gold;
        std::int16_t turns;
        char item;
        const char* typed;
        const char* offer;
        bool bought;
        std::int32_t goldAfter, menAfter;
        std::int16_t turnsAfter;
    };
    // Men cost 50 and turns 75: 149 gold buys 149 / 50 = 2 men, leaving 49, or 149 / 75 = 1 turn,
    // leaving 74. Asking for more than the offer is refused with nothing changed. "1x2" buys 12
    // men, 1000 − 600 = 400, so the x is passed over; "0" and "none" buy nothing and get the
    // refusal message.
    const Case cases[] = {
        {149, 150, 'a', "2", "You can buy up to 2 men.", true, 49, 52, 150},
        {149, 150, 'a', "3", "You can buy up to 2 men.", false, 149, 50, 150},
        {149, 150, 'b', "1", "You can buy up to 1 turns.", true, 74, 50, 151},
        {149, 150, 'b', "2", "You can buy up to 1 turns.", false, 149, 50, 150},
        {1000, 150, 'a', "1x2", "You can buy up to 20 men.", true, 400, 62, 150},
        {1000, 150, 'a', "0", "You can buy up to 20 men.", false, 1000, 50, 150},
        {1000, 150, 'a', "none", "You can buy up to 20 men.", false, 1000, 50, 150},
        {0, 150, 'a', "1", "You can buy up to 0 men.", false, 0, 50, 150},
        {0, 150, 'b', "0", "You can buy up to 0 turns.", false, 0, 50, 150},
        // The turn counter holds 32767 at most, whatever the gold would pay for.
        {10000000, 32700, 'b', "68", "You can buy up to 67 turns.", false, 10000000, 50, 32700},
        {10000000, 32700, 'b', "67", "You can buy up to 67 turns.", true, 10000000 - 67 * 75, 50, 32767},
        {10000000, 32767, 'b', "1", "You can buy up to 0 turns.", false, 10000000, 50, 32767},
    };
    for (const Case& c : cases) {
        Player().Gold = c.gold;
        // Men start at 50 in every case, so menAfter shows exactly what was bought.
        Player().Men = 50;
        Player().Turns = c.turns;
        SavePlayer();
        // Space past the picture, the letter picks the item, Enter ends the amount, then " f"
        // leaves the town.
        VisitWith(std::string(" ") + c.item + c.typed + "\r f");
        const std::string& sent = line->sent;
        SCOPED_TRACE(std::string(1, c.item) + c.typed);
        EXPECT_NE(sent.find(c.offer), std::string::npos);
        EXPECT_NE(sent.find(c.bought ? "\x1b[1;37mBought!\r\n\r\n"
                                     : "\x1b[1;31mYou can't afford that many!\r\n\r\n"),
                  std::string::npos);
        EXPECT_EQ(Player().Gold, c.goldAfter);
        EXPECT_EQ(Player().Men, c.menAfter);
        EXPECT_EQ(Player().Turns, c.turnsAfter);
    }
    // Nor does the band's count wrap.
    Player().Gold = 1000;
    // Gold would pay for 20 men, but only 5 fit below INT32_MAX, so the offer is 5 and asking for
    // 6 is refused.
    Player().Men = INT32_MAX - 5;
    SavePlayer();
    VisitWith(" a6\r f");
    EXPECT_NE(line->sent.find("You can buy up to 5 men."), std::string::npos);
    EXPECT_EQ(Player().Men, INT32_MAX - 5);
}

TEST_F(TownTest, AdviceBelow150GoldIsRefusedAndNoCostsNothing) {
    // One gold short of the price: the refusal is shown and the question never asked.
    Player().Gold = 149;
    SavePlayer();
    VisitWith(" c f");
    EXPECT_NE(line->sent.find(
                  "\x1b[1;31mYou don't have enough gold for advice!\r\nYou need at least 150 pieces!\r\n"),
              std::string::npos);
    EXPECT_EQ(line->sent.find("Would you like"), std::string::npos);
    EXPECT_EQ(Player().Gold, 149);

    Player().Gold = 150;
    SavePlayer();
    // The x and ? are passed over until n answers the question.
    VisitWith(" cx?nf");
    // The answer No writes nothing; the menu comes back at once.
    EXPECT_EQ(
        testing::Between(line->sent, "Would you like to get advice for 150 gold pieces? ", "\x1b[2J\x1b[H"),
        "\x1b[1;34m");
    EXPECT_EQ(Player().Gold, 150);
}

TEST_F(TownTest, AdviceTakes150GoldAndTellsOneOfTheSayings) {
    const std::set<std::string> sayings = {
        "The Pioneers hate water.",
        "The Pioneers avoid the forests as much as possible!",
        "The Pioneers don't like the mountains.",
        "The Pioneers like the mountains.",
        "Scarrow is looking for the Pioneers Of Destruction.",
        "Scarrow is the leader of the Pioneers Of Destruction.",
        "Watch out for deadly snakes in the grasslands!",
        "Watch out for ghosts in the graveyards!",
        "Carry lots of men with you to protect from other settlers.",
        "Pick a remote spot to hide out.",
        "Never camp on the roads.",
        "Avoid drop off's in the river.",
        "The rivers here are safe to drink from.",
        "Watch out for bears in the forest.",
        "Don't stay in too long in the swamps.",
        "Don't take candy from strangers!",
        "My brother is the best cook in town.",
        "Sex before marriage is a sin!",
        "Respect your elders.",
        "Stay away from the mountains, falling rocks are common.",
        "When you're in the mountains, don't eat yellow snow!",
        "Watch out for the SmallPox!",
        "If you see a bear, play dead!",
        "Don't beleive everything you hear.",
        "Watch out for the Pioneers Of Destruction!",
    };
    ::setenv("DH3_SEED", "0", 1);
    // DH3_SEED is set to 0 for these visits and removed afterwards; forty visits must still turn
    // up at least ten distinct sayings.
    std::set<std::string> heard;
    // Each visit sets 160 gold, so paying 150 leaves exactly 10.
    for (int visit = 0; visit < 40; ++visit) {
        Player().Gold = 160;
        SavePlayer();
        VisitWith(" cy f");
        EXPECT_EQ(Player().Gold, 10);
        ASSERT_NE(line->sent.find("\x1b[1;34mYes\r\n"), std::string::npos);
        const std::string advice = testing::Between(line->sent, "Your advice is: \r\n\x1b[1;31m", "\r\n");
        // A visit whose output lacks the marked advice line adds nothing; each saying found must
        // be one of the listed ones.
        if (!advice.empty()) {
            EXPECT_EQ(sayings.count(advice), 1u) << advice;
            heard.insert(advice);
        }
    }
    ::unsetenv("DH3_SEED");
    EXPECT_GE(heard.size(), 10u);  // the draw picks among them
}

TEST_F(TownTest, GQuitsFromTheTownWithEveryPurchaseWritten) {
    Player().Turns = 9;
    SavePlayer();
    const std::string mapBefore = ReadFile("DH3MAP.DAT");
    // Buying 2 men costs 100, so after the quit the stored record must show 52 men and 900 gold,
    // with turns still 9 and the map file unchanged byte for byte.
    line->Type(" a2\r g");
    // Quitting leaves by throwing ProgramExit out of ZoomLook, with the door's ending set to
    // kQuit.
    EXPECT_THROW(ZoomLook(), ProgramExit);
    EXPECT_EQ(Door().Ending, EndReason::kQuit);
    EXPECT_NE(line->sent.find("\x1b[2J\x1b[H\x1b[1;31mQuit Dustharrow ]I[\r\n\r\n"
                              "\x1b[1;37mReturning to BBS, Please Wait!\r\n"),
              std::string::npos);
    const PlayerRecord stored = Stored(1);
    EXPECT_EQ(stored.Men, 52);
    EXPECT_EQ(stored.Gold, 900);
    EXPECT_EQ(stored.Turns, 9);
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), mapBefore);
}

TEST_F(TownTest, GDoesNothingFromTenTurnsOn) {
    Player().Turns = 10;
    SavePlayer();
    // At ten turns g is passed over and f leaves as usual.
    VisitWith(" gf");
    EXPECT_EQ(line->sent.find("Returning to BBS"), std::string::npos);
    // Buying turns up to ten takes the item away at the next showing of the menu.
    Player().Turns = 9;
    SavePlayer();
    VisitWith(" b1\r gf");
    EXPECT_EQ(Player().Turns, 10);
    // The quit item appears only in the first menu; after the purchase the count is ten, the
    // redrawn menu omits the item, and g does nothing.
    EXPECT_EQ(testing::CountOf(line->sent, "Quit Dustharrow ]I["), 1);
    EXPECT_EQ(line->sent.find("Returning to BBS"), std::string::npos);
}

// The lowest stack address reached while keys are read.
std::uintptr_t deepestStack = UINTPTR_MAX;
// Run as the hook before each wait for keys; it keeps the lowest frame address seen, the deepest
// point reached on a stack growing toward lower addresses.
void NoteStackDepth() {
    // The frame itself: under the address checker a local may live on a stack of its own making.
    deepestStack = std::min(deepestStack, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
}

TEST_F(TownTest, LeavingTravelsOnFromTheTownSquareWithoutNesting) {
    // No turns: the zoom look is all the travel does, and a step key ends it.
    Player().Turns = 0;
    SavePlayer();
    // The hook runs before every key wait until it is cleared, so each walk's depth is measured.
    SetBeforeWaitHook(NoteStackDepth);
    auto walk = [&](int visits) {
        deepestStack = UINTPTR_MAX;
        line->TakeSent();
        std::string keys = "\r";  // zoom in on the town from the travel screen
        // Each visit but the last is " f\r": space past the picture, f out of the town, Enter to
        // zoom in again from the restarted travel. The last ends with 6, a step that ends the
        // travel at zero turns. Two visits give "\r f\r f6".
        for (int i = 0; i < visits; ++i) keys += i + 1 < visits ? " f\r" : " f6";
        line->Type(keys);
        MoveOnMap();
        return deepestStack;
    };
    const std::uintptr_t fewVisits = walk(2);
    const std::uintptr_t manyVisits = walk(60);
    SetBeforeWaitHook(nullptr);
    // With 60 visits the deepest frame may sit at most 256 bytes below the deepest with 2; visits
    // nested inside one another would sink further each time.
    EXPECT_GE(manyVisits + 256, fewVisits);  // the stack does not grow with the visits
    // TakeSent at the start of each walk leaves only the 60-visit walk's output here.
    EXPECT_EQ(testing::CountOf(line->sent, "Please Come Again!"), 60);
    EXPECT_EQ(testing::CountOf(line->sent, "Zooming Up On Spot...."), 60);
    // Each travel starts afresh with the marker on the town square.
    EXPECT_EQ(testing::CountOf(line->sent, "Please Come Again!\r\n\x1b[2J\x1b[H\x1b[1;35m\x1b[10;1H\x01"),
              60);
    // The walk ends where it began, on the town square at row 10, column 1.
    EXPECT_EQ(Player().XPosition, 10);
    EXPECT_EQ(Player().YPosition, 1);
}

TEST_F(TownTest, FromTheMainMenuLeavingTheTownStartsTheTravel) {
    // At the start of the menu and after the zoom look command alike.
    line->Type(
        " f\r"
        " f6"
        "l"
        " f6"
        "q");
    // Keys are queued first; the record is changed and saved afterwards, before MainMenu reads
    // either.
    Player().Turns = 0;
    SavePlayer();
    EXPECT_THROW(MainMenu(), ProgramExit);
    EXPECT_EQ(Door().Ending, EndReason::kQuit);
    EXPECT_EQ(testing::CountOf(line->sent, "Please Come Again!\r\n\x1b[2J\x1b[H\x1b[1;35m\x1b[10;1H\x01"), 3);
    EXPECT_EQ(testing::CountOf(line->sent, "You don't have anymore turns left!"), 2);
}

}  // namespace
}  // namespace dh3
