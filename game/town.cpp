/*
 * Runs a town visit: after the town picture, a loop shows a light-bar menu that is rebuilt on
 * every pass. Each choice goes to buying, advice, the status screen or quitting, until Exit sets
 * the visit's travel request. Men and turns share one buying routine, driven by an Offer that
 * supplies the price, the unit's name, the room left and the way to add what was bought. Each
 * payment is checked against the visit's copy for the screen, then again inside an OwnPlayer scope
 * whose Write saves gold and goods together.
 */
#include "game/town.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/game_numbers.h"
#include "common/map_store.h"
#include "common/saturating.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/own_player.h"
#include "game/player_status.h"
#include "game/screen_helpers.h"
#include "game/town_picture.h"
#include "game/visit_state.h"
#include "platform/delay.h"
#include "platform/random.h"

namespace dh3 {
namespace {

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

// Describes one kind of goods for Purchase; room and receive keep each count's cap with its offer,
// so the buying code never needs to know which count it changes.
struct Offer {
    std::int32_t price;
    const char* unit;  // "men", "turns"
    // How many the player's band or turns can still take.
    std::int64_t (*room)(const PlayerRecord& player);
    void (*receive)(PlayerRecord& player, std::int32_t count);
};

std::int64_t RoomForMen(const PlayerRecord& player) {
    return RoomFor(player.Men);
}
void ReceiveMen(PlayerRecord& player, std::int32_t count) {
    player.Men = AddCapped(player.Men, count);
}
std::int64_t RoomForTurns(const PlayerRecord& player) {
    // Never negative: with kMostTurns at, say, 500 and 520 turns held, the room is 0, so MostToBuy
    // offers none rather than a negative count.
    return std::max<std::int64_t>(0, std::int64_t{kMostTurns} - player.Turns);
}
void ReceiveTurns(PlayerRecord& player, std::int32_t count) {
    player.Turns = AddCappedTurns(player.Turns, count);
}

constexpr Offer kMenOffer = {kManPrice, "men", RoomForMen, ReceiveMen};
constexpr Offer kTurnsOffer = {kTurnPrice, "turns", RoomForTurns, ReceiveTurns};

// The most the player can buy: what the gold pays for, and no more than the band or the turns can
// take (turns are a 16-bit count, the band a 32-bit one).
std::int32_t MostToBuy(const Offer& offer, const PlayerRecord& player) {
    // A negative gold counts as zero. With 1000 gold at a price of 50 the gold pays for 20; if the
    // room is only 5, the player may buy 5. The result fits 32 bits because it never exceeds gold
    // divided by price.
    const std::int64_t affordable = std::max<std::int32_t>(0, player.Gold) / offer.price;
    return static_cast<std::int32_t>(std::min(affordable, offer.room(player)));
}

// Asks how many to buy, then takes the gold and hands over what was bought, both in one write.
void Purchase(const Offer& offer) {
    const std::string unit = offer.unit;
    DoorClearScreen();
    DoorSetColor(15);
    DoorWriteLn(ProperCase(unit) + " cost " + std::to_string(offer.price) + " gold pieces each.");
    DoorSetColor(12);
    DoorWriteLn("You can buy up to " + std::to_string(MostToBuy(offer, Visit().CurrentPlayer)) + " " + unit +
                ".");
    DoorNewLine();
    DoorSetColor(14);
    DoorWrite("How many " + unit + " do you wish to purchase? ");
    // A count of zero or less is refused below with the same message as one that is too large.
    const std::int32_t count = ParseDigits(DoorReadLine());
    bool bought = false;
    {
        // What the gold pays for now: another node may have robbed the player meanwhile.
        OwnPlayer player;
        // The bound is taken again from the record OwnPlayer holds. Since count is at most Gold /
        // price, price * count never exceeds Gold, so the product stays within 32 bits and Gold
        // stays at zero or above.
        if (count > 0 && count <= MostToBuy(offer, *player)) {
            player->Gold -= offer.price * count;
            offer.receive(*player, count);
            player.Write();
            bought = true;
        }
    }
    DoorNewLine();
    if (bought) {
        DoorSetColor(15);
        DoorWriteLn("Bought!");
    } else {
        DoorSetColor(12);
        DoorWriteLn("You can't afford that many!");
    }
    DoorNewLine();
    PressAnyKey();
}

void RefuseAdvice() {
    DoorSetColor(12);
    DoorWriteLn("You don't have enough gold for advice!");
    DoorWriteLn("You need at least " + std::to_string(kAdvicePrice) + " pieces!");
    DoorNewLine();
    PressAnyKey();
}

void AskForAdvice() {
    DoorNewLine();
    DoorClearScreen();
    if (Visit().CurrentPlayer.Gold < kAdvicePrice) {
        RefuseAdvice();
        return;
    }
    DoorSetColor(15);
    DoorNewLine();
    DoorWrite("Would you like to get advice for " + std::to_string(kAdvicePrice) + " gold pieces? ");
    char answer;
    do {
        answer = UpCase(static_cast<char>(DoorReadKey()));
    } while (answer != 'Y' && answer != 'N');
    DoorSetColor(9);
    // A no returns at once, with no echo and no charge.
    if (answer == 'N') return;
    DoorWriteLn("Yes");
    bool paid = false;
    {
        // The charge is made against the record OwnPlayer holds; the early test only used the
        // visit's copy.
        OwnPlayer player;
        paid = player->Gold >= kAdvicePrice;
        if (paid) {
            player->Gold -= kAdvicePrice;
            player.Write();
        }
    }
    if (!paid) {
        RefuseAdvice();  // robbed meanwhile on another node
        return;
    }
    Randomize();
    // The draw indexes kAdvice; the range test below keeps a value outside 1 to 25 from reading
    // the table, and a 0 shows only an empty line.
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
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("Quit Dustharrow ]I[");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning to BBS, Please Wait!");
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
    // The quit item G is the seventh row, so a count of 6 simply leaves it off; below
    // kTownQuitBelowTurns the menu shows all 7.
    menu.ItemCount = Visit().CurrentPlayer.Turns < kTownQuitBelowTurns ? 7 : 6;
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
    // The menu is rebuilt on each pass because buying turns can lift the player to
    // kTownQuitBelowTurns or above, which removes the quit item.
    for (;;) {
        const LightbarMenuDef menu = BuildTownMenu();
        DoorClearScreen();
        const char choice = UpCase(LightbarMenu(menu));
        if (choice == 'F') break;
        switch (choice) {
            case 'A':
                Purchase(kMenOffer);
                break;
            case 'B':
                Purchase(kTurnsOffer);
                break;
            case 'C':
                AskForAdvice();
                break;
            case 'D':
                YourStats();
                break;
            case 'G':
                // The same turns test as the menu's, so G quits only while the item is offered.
                if (visit.CurrentPlayer.Turns < kTownQuitBelowTurns) QuitFromTown();
                break;
            default:
                break;  // E: the card table is closed
        }
    }
    DoorNewLine();
    DoorSetColor(9);
    DoorWriteLn("Please Come Again!");
    Delay(500);
    // Only Exit reaches here; VisitTown starts no travel itself and leaves the flag for
    // TakeTravelFromTown.
    visit.LeftTownToTravel = true;
}

// Reads and clears the flag in one call, so a second call after the same exit returns false.
bool TakeTravelFromTown() {
    VisitState& visit = Visit();
    const bool left = visit.LeftTownToTravel;
    visit.LeftTownToTravel = false;
    return left;
}

}  // namespace dh3
