/*
 * Plays three wandering encounters: a stranger who sells one of three maps and draws it over the
 * land, wandering men who join the band, and an armed stranger who shoots men and leaves a bounty.
 * Each change to the player is made inside a short OwnPlayer scope and written with Write before
 * anything of it is shown. The numbers are worked out in WanderingMenJoin and
 * ArmedStrangerStrikes, apart from the screens. Most paths end by showing MAP.ANS through
 * ShowMapScreenAfterEncounter.
 */
#include "game/encounters.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/game_numbers.h"
#include "common/map_cell.h"
#include "common/saturating.h"
#include "common/text_helpers.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/map_overlay.h"
#include "game/own_player.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "platform/random.h"

namespace dh3 {
namespace {

struct ArmedStranger {
    const char* name;
    const char* weapon;
    // The most men he kills; ArmedStrangerStrikes lowers it to the band's size.
    std::int32_t menKilled;
};
// By Round(Random x 5): the warrior comes for 0 and 1, so he is met most often.
constexpr ArmedStranger kArmedStrangers[] = {
    {"Stray Warrior", "Rifle", 25},    {"Stray Warrior", "Rifle", 25},
    {"Peasant", "Revolver", 2},        {"Stray Pioneer Member", "Shotgun", 150},
    {"Bounty Hunter", "Shotgun", 100}, {"Outlaw", "Snubnose 38", 100}};

// What the map stranger sells: his pitch, his price, what he says the map shows and the squares
// it marks.
struct StrangerMap {
    const char* pitch[2];  // the gold map has a pitch of one line
    // Gold taken when the caller says yes and has enough; it is also shown in the offer.
    std::int32_t price;
    // Finishes the sentence begun by the fixed "He says for N gold pieces" line and ends with the
    // y/n prompt.
    const char* question;
    // Test for one square; DrawStrangerMap gives mark to each square this returns true for.
    bool (*marks)(const MapCell& square);
    OverlayMark mark;
};

bool HoldsGold(const MapCell& square) {
    return square.AreaGold > 0;
}
// Guards whose owner number is zero or below count as mercenaries; squares guarded for a player
// are not marked.
bool HoldsMercenaries(const MapCell& square) {
    return square.GuardMen > 0 && square.GuardOwner <= 0;
}
// Goes by the number alone, without reading the camp file, so a camp in ruins is marked too.
bool HoldsCamp(const MapCell& square) {
    return square.CampNumber > 0;
}

const StrangerMap kGoldMap{{"and says, how would you like to make a fortune of gold.", nullptr},
                           50,
                           "will show you where all of the gold is.  Do it (y/n): ",
                           HoldsGold,
                           {15, 14}};
const StrangerMap kMercenaryMap{{"and says, how would you like to know where all of the",
                                 "mercenaries are hiding at so you don't run into them?"},
                                75,
                                "will show you where all of the mercenaries are.  Do it (y/n): ",
                                HoldsMercenaries,
                                {20, 14}};
const StrangerMap kCampMap{{"and says, how would you like to know where all of the",
                            "camps are at so you know where to go and invade?"},
                           100,
                           "will show you where all of the camps are.  Do it (y/n): ",
                           HoldsCamp,
                           {5, 10}};

// By Round(Random x 3): the gold map for 0 and 1.
const StrangerMap& PickStrangerMap() {
    // Case 2 is the mercenary map and 3 the camp map: a draw of 0.9 gives 2.7, rounded to 3, the
    // camp map.
    switch (Round(Random() * 3)) {
        case 2:
            return kMercenaryMap;
        case 3:
            return kCampMap;
        default:
            return kGoldMap;
    }
}

// Keys upper-cased until one of the two answers comes.
char ReadYesOrNo() {
    for (;;) {
        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'Y' || key == 'N') return key;
    }
}

void DrawStrangerMap(const StrangerMap& map) {
    DoorClearScreen();
    // Called for each square; only squares the map's test approves get its mark.
    DrawMapOverlay([&map](const MapCell& square) -> std::optional<OverlayMark> {
        if (map.marks(square)) return map.mark;
        return std::nullopt;
    });
}

}  // namespace

void ShowMapScreenAfterEncounter() {
    // After an encounter the map goes out line by line, with the page prompt.
    ShowScreen(
        'B', [] { ShowLocalAnsi("MAP.ANS"); }, [] { DoorShowFile("MAP.ANS"); });
}

void MeetMapStranger() {
    const StrangerMap& map = PickStrangerMap();
    const std::string price = std::to_string(map.price);

    DoorClearScreen();
    DoorSetColor(11);
    DoorWriteLn("A Stranger Comes Up To You As You're walking by,");
    for (const char* line : map.pitch) {
        if (line != nullptr) DoorWriteLn(line);
    }
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("He says for " + price + " gold pieces I will give you a map that");
    DoorWrite(map.question);
    const char answer = ReadYesOrNo();
    DoorSetColor(9);
    if (answer == 'N') {
        DoorWriteLn("No");
        ShowMapScreenAfterEncounter();
        return;
    }
    DoorWriteLn("Yes");
    bool paid = false;
    {
        OwnPlayer player;
        paid = player->Gold >= map.price;
        if (paid) {
            player->Gold -= map.price;
            player.Write();
        }
    }
    if (!paid) {
        // He walks away at once: no key wait and no map screen.
        DoorSetColor(12);
        DoorNewLine();
        DoorWriteLn("Get out of here!  You don't got enough gold!");
        DoorNewLine();
        return;
    }
    DoorSetColor(12);
    DoorNewLine();
    DoorWriteLn("The stranger takes your " + price + " gold pieces, gives you the map,");
    DoorWriteLn("and then he walks off with a smirk on his face! hahaha!");
    DoorSetColor(11);
    DoorNewLine();
    DoorWriteLn("Please Turn On Capture If You Would Like To See The Map More");
    DoorWriteLn("than once.  This is a one time thing.");
    // The first key wait gives the caller time to start capture; the second holds the map on
    // screen.
    PressAnyKey();
    DrawStrangerMap(map);
    PressAnyKey();
    ShowMapScreenAfterEncounter();
}

std::int32_t WanderingMenJoin(PlayerRecord& player, const RandomDraw& draw) {
    // The draw times 25, rounded: a draw of 0.4 gives 10 men, added with AddCapped so the count
    // stops at the top of its range.
    const auto joining = static_cast<std::int32_t>(Round(draw() * 25));
    player.Men = AddCapped(player.Men, joining);
    // The number drawn, which the screen reports even if the cap let fewer in.
    return joining;
}

std::int32_t ArmedStrangerStrikes(PlayerRecord& player, std::int32_t menKilled) {
    // He never takes the band below nothing.
    const std::int32_t killed = menKilled > player.Men ? player.Men : menKilled;
    player.Men = AddCapped(player.Men, -std::int64_t{killed});
    player.Gold = AddCapped(player.Gold, kStrangerBounty);
    return killed;
}

void MeetWanderingMen() {
    std::int32_t joining = 0;
    {
        OwnPlayer player;
        joining = WanderingMenJoin(*player);
        player.Write();
    }
    DoorClearScreen();
    DoorSetColor(12);
    DoorWriteLn("You encounter " + std::to_string(joining) + " wandering men.");
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("They join up with your army and become loyal to you.");
    DoorNewLine();
    DoorSetColor(12);
    DoorWrite("Press [");
    DoorSetColor(15);
    DoorWrite("ENTER");
    DoorSetColor(12);
    DoorWrite("] to continue:");
    // Only Enter (13) goes on; any other key is read and ignored.
    while (DoorReadKey() != 13) {
    }
    ShowMapScreenAfterEncounter();
}

void MeetArmedStranger() {
    // A draw of 0.62 gives 3.1, rounded to 3: the pioneer member with his shotgun, killing up to
    // 150.
    const ArmedStranger& stranger = kArmedStrangers[Round(Random() * 5)];
    std::int32_t killed = 0;
    {
        OwnPlayer player;
        killed = ArmedStrangerStrikes(*player, stranger.menKilled);
        player.Write();
    }
    DoorClearScreen();
    DoorSetColor(15);
    DoorWriteLn(std::string("You encounter a ") + stranger.name + " holding a " + stranger.weapon +
                " in his hand.");
    DoorNewLine();
    DoorSetColor(11);
    // The men actually killed, fewer than the table's count when the band was smaller.
    DoorWriteLn("He kills " + std::to_string(killed) + " men before your army gets a chance");
    DoorWriteLn("to react, firing back and killing him.");
    DoorNewLine();
    DoorSetColor(12);
    DoorWriteLn("Your men find " + std::to_string(kStrangerBounty) + " gold on the dead body.");
    DoorNewLine();
    PressAnyKey();
    ShowMapScreenAfterEncounter();
}

}  // namespace dh3
