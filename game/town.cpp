#include "game/town.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "common/map_store.h"
#include "common/player_file.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/player_status.h"
#include "game/screen_helpers.h"
#include "game/town_picture.h"
#include "game/visit_state.h"
#include "platform/delay.h"
#include "platform/random.h"

namespace dh3 {
namespace {

constexpr std::int32_t kManPrice = 50;
constexpr std::int32_t kTurnPrice = 75;
constexpr std::int32_t kAdvicePrice = 150;
// Turns are a signed 16-bit count; buying past this would wrap it negative.
constexpr std::int32_t kMostTurnsHeld = 32767;
// Below this many turns the town offers to end the visit.
constexpr int kQuitBelowTurns = 10;

// By the draw 1 to 25; a draw of 0 gives no advice at all.
constexpr const char* kAdvice[26] = {
    "",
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

struct Offer {
    const char* priceLine;
    const char* unit;  // "men", "turns"
    const char* question;
    std::int32_t price;
};
constexpr Offer kMenOffer = {"Men cost 50 gold pieces each.", "men", "How many men do you wish to purchase? ",
                             kManPrice};
constexpr Offer kTurnsOffer = {"Turns cost 75 gold pieces each.", "turns",
                               "How many turns do you wish to purchase? ", kTurnPrice};

// Asks how many to buy, up to `most`; takes the gold and hands the number to `receive`.
void Purchase(const Offer& offer, std::int32_t most, const std::function<void(std::int32_t)>& receive) {
    PlayerRecord& player = Visit().CurrentPlayer;
    DoorClearScreen();
    DoorSetColor(15);
    DoorWriteLn(offer.priceLine);
    DoorSetColor(12);
    DoorWriteLn("You can buy up to " + std::to_string(most) + " " + offer.unit + ".");
    DoorNewLine();
    DoorSetColor(14);
    DoorWrite(offer.question);
    const std::int32_t count = ParseDigits(DoorReadLine());
    DoorNewLine();
    if (count <= 0 || count > most) {
        DoorSetColor(12);
        DoorWriteLn("You can't afford that many!");
    } else {
        player.Gold -= offer.price * count;
        receive(count);
        DoorSetColor(15);
        DoorWriteLn("Bought!");
    }
    DoorNewLine();
    PressAnyKey();
}

void BuyMen() {
    PlayerRecord& player = Visit().CurrentPlayer;
    std::int32_t most = player.Gold / kManPrice;
    // Like the turns, the band's count must not wrap (only a band of two billion comes near).
    const std::int32_t room = std::max<std::int32_t>(0, INT32_MAX - player.Men);
    if (most > room) most = room;
    Purchase(kMenOffer, most, [&player](std::int32_t count) { player.Men += count; });
}

void BuyTurns() {
    PlayerRecord& player = Visit().CurrentPlayer;
    std::int32_t most = player.Gold / kTurnPrice;
    const std::int32_t room = std::max<std::int32_t>(0, kMostTurnsHeld - player.Turns);
    if (most > room) most = room;
    Purchase(kTurnsOffer, most, [&player](std::int32_t count) {
        player.Turns = static_cast<std::int16_t>(player.Turns + count);
    });
}

void AskForAdvice() {
    PlayerRecord& player = Visit().CurrentPlayer;
    DoorNewLine();
    DoorClearScreen();
    if (player.Gold < kAdvicePrice) {
        DoorSetColor(12);
        DoorWriteLn("You don't have enough gold for advice!");
        DoorWriteLn("You need at least 150 pieces!");
        DoorNewLine();
        PressAnyKey();
        return;
    }
    DoorSetColor(15);
    DoorNewLine();
    DoorWrite("Would you like to get advice for 150 gold pieces? ");
    char answer;
    do {
        answer = UpCase(static_cast<char>(DoorReadKey()));
    } while (answer != 'Y' && answer != 'N');
    DoorSetColor(9);
    if (answer == 'N') return;
    DoorWriteLn("Yes");
    player.Gold -= kAdvicePrice;
    Randomize();
    const auto draw = Round(Random() * 25);
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Your advice is: ");
    DoorSetColor(12);
    // A draw of 0 takes the gold and says nothing.
    if (draw >= 1 && draw <= 25) DoorWrite(kAdvice[draw]);
    DoorNewLine();
    PressAnyKey();
}

[[noreturn]] void QuitFromTown() {
    VisitState& visit = Visit();
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Quit Dustharrow ]I[");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning to BBS, Please Wait!");
    SaveMap();
    WritePlayer(visit.CurrentPlayer, visit.PlayerNumber);
    ReleaseMapStore();
    EndVisit(EndReason::kQuit);
}

}  // namespace

LightbarMenuDef BuildTownMenu() {
    static const char* const kItems[][2] = {
        {"A", "Purchase Men"},
        {"B", "Purchase Turns"},
        {"C", "Ask For Advice"},
        {"D", "Display Your Stats"},
        {"E", "Play Black Jack (Not Available)"},
        {"F", "Exit Town"},
        {"G", "Quit Dustharrow ]I["},
    };
    LightbarMenuDef menu;
    menu.MenuTitle = "You are in a Dustharrow";
    menu.MenuFooter = "Make Sure NumLock Is On, Use Arrow Keys To Move";
    menu.TitleColor = 15;
    menu.SpareColor = 15;
    menu.KeyColor = 12;
    menu.ItemColor = 12;
    menu.MarkColor = 15;
    menu.BracketColor = 4;
    menu.ItemCount = Visit().CurrentPlayer.Turns < kQuitBelowTurns ? 7 : 6;
    for (int i = 0; i < menu.ItemCount; ++i) {
        menu.Keys[i] = kItems[i][0];
        menu.Texts[i] = kItems[i][1];
    }
    return menu;
}

void VisitTown() {
    VisitState& visit = Visit();
    ShowScreenText(TownPicture(), 'D');
    DoorGotoXY(1, 21);
    DoorNewLine();
    PressAnyKey();
    for (;;) {
        const LightbarMenuDef menu = BuildTownMenu();
        DoorClearScreen();
        const char choice = UpCase(LightbarMenu(menu));
        if (choice == 'F') break;
        switch (choice) {
            case 'A':
                BuyMen();
                break;
            case 'B':
                BuyTurns();
                break;
            case 'C':
                AskForAdvice();
                break;
            case 'D':
                YourStats();
                break;
            case 'G':
                if (visit.CurrentPlayer.Turns < kQuitBelowTurns) QuitFromTown();
                break;
            default:
                break;  // E: the card table is closed
        }
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Please Come Again!");
    Delay(500);
    visit.LeftTownToTravel = true;
}

bool TakeTravelFromTown() {
    VisitState& visit = Visit();
    const bool left = visit.LeftTownToTravel;
    visit.LeftTownToTravel = false;
    return left;
}

}  // namespace dh3
