#include "game/login.h"

#include "common/game_numbers.h"
#include "common/locked_records.h"
#include "common/player_file.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "game/map_position.h"
#include "game/player_status.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"

namespace dh3 {
namespace {

// The caller's full name as the player file keys it.
std::string CallerName() {
    return Door().FirstName + " " + Door().LastName;
}

// Reads keys until Y or N and echoes the answer; true for Y.
bool AskYesNo() {
    for (;;) {
        const char key = UpCase(static_cast<char>(DoorReadKey()));
        if (key == 'Y' || key == 'N') {
            DoorSetColor(9);
            DoorWriteLn(key == 'Y' ? "Yes" : "No");
            return key == 'Y';
        }
    }
}

// The question's text in bright cyan with "(y/n):" in white, then attributes reset and a blank.
std::string YesNoPrompt(const std::string& question) {
    return "\x1b[1;36m" + question + " (\x1b[37my\x1b[36m/\x1b[37mn\x1b[36m)\x1b[37m:\x1b[0m ";
}

std::string NewPlayerTitle() {
    const std::string bar(27, '\x7f');
    return "\x1b[1;31m\x1b[2;26H" + bar + "\x1b[37m\x1b[3;27HD u s t h a r r o w   ]I[" +
           "\x1b[31m\x1b[4;26H" + bar + "\x1b[34m\x1b[6;29H<< \x1b[36mThornbuckleton \x1b[34m>>" +
           "\x1b[7;1H\x1b[8;1H\x1b[9;1H";
}

// Whether a stored name is the caller's. Names longer than a record holds are stored cut to 32
// characters, so the caller's name is cut the same way before comparing.
bool IsCallersRecord(const PlayerRecord& player) {
    return UpperCase(player.UserName.Text()) == UpperCase(CallerName().substr(0, 32));
}

}  // namespace

PlayerRecord NewPlayerRecord(const std::string& firstName, const std::string& lastName) {
    PlayerRecord player;
    player.UserName = ProperCase(firstName + " " + lastName);
    player.LastDateOn = "00/00/00";
    player.Gold = kStartingGold;
    player.CreatedFlag = 1;
    player.Killed = false;
    player.Turns = kDailyTurns;
    player.Men = kStartingMen;
    player.XPosition = kStartingRow;
    player.YPosition = kStartingColumn;
    player.News1 = "Nothing.";
    return player;
}

void NewPlayer() {
    PlayerRecord& player = Visit().CurrentPlayer;
    DoorClearScreen();
    WriteAnsiText(NewPlayerTitle());
    WriteAnsiText(YesNoPrompt("Do you wish to view the instructions"));
    if (AskYesNo()) {
        DoorClearScreen();
        DoorShowFile("DH3USER.DOC");
        DoorNewLine();
        PressAnyKey();
        DoorNewLine();
    }
    DoorNewLine();
    for (;;) {
        WriteAnsiText("\x1b[1;36;40mWhat do you wish to use for an alias\x1b[37m:\x1b[0m ");
        player.Alias = DoorReadField(32, true);
        if (player.Alias.Length() < 2) {
            DoorNewLine();
            DoorWriteLn("Sorry, your alias must be at least 2 characters long.");
            DoorNewLine();
            continue;
        }
        DoorNewLine();
        WriteAnsiText(YesNoPrompt("Is this correct"));
        if (AskYesNo()) {
            DoorNewLine();
            return;
        }
        player.Alias = "";
        DoorNewLine();
    }
}

namespace {

constexpr ShortString<78> PlayerRecord::*kNewsLines[] = {&PlayerRecord::News1, &PlayerRecord::News2,
                                                         &PlayerRecord::News3, &PlayerRecord::News4,
                                                         &PlayerRecord::News5};

// Whether two records hold the same news, byte for byte.
bool SameNews(const PlayerRecord& a, const PlayerRecord& b) {
    for (auto line : kNewsLines) {
        if (!(a.*line == b.*line)) return false;
    }
    return true;
}

void CopyNews(const PlayerRecord& from, PlayerRecord& to) {
    for (auto line : kNewsLines) to.*line = from.*line;
}

// The news of a record read: News1 "Nothing.", the others empty.
void TakeNews(PlayerRecord& player) {
    for (auto line : kNewsLines) player.*line = "";
    player.News1 = "Nothing.";
}

void ShowNewsScreen(const PlayerRecord& player) {
    DoorClearScreen();
    DoorSetColor(11);
    DoorWrite("The following has happened since your last visit");
    DoorSetColor(15);
    DoorWriteLn(": ");
    DoorNewLine();
    for (auto line : kNewsLines) DoorWriteLn((player.*line).Text());
    DoorNewLine();
    PressAnyKey();
}

}  // namespace

void ShowNews(const PlayerRecord& player) {
    ShowNewsScreen(player);
    TakeShownNews(player);
}

void TakeShownNews(const PlayerRecord& shown) {
    VisitState& visit = Visit();
    LockedPlayer stored(visit.PlayerNumber);
    PlayerRecord taken = stored.Value();
    TakeNews(taken);
    // News another node wrote while the caller read these stay whole for his next visit.
    if (!SameNews(stored.Value(), shown) || SameNews(taken, shown)) return;
    TakeNews(*stored);
    stored.Write();
    TakeNews(visit.CurrentPlayer);
}

namespace {

// A new caller: the dialogue, then his record, written with today's date. Should another node have
// made a player of the same caller meanwhile, that player is the caller's.
void CreatePlayer() {
    VisitState& visit = Visit();
    DoorSession& door = Door();
    visit.CurrentPlayer = NewPlayerRecord(door.FirstName, door.LastName);
    NewPlayer();
    visit.CurrentPlayer.LastDateOn = DateText();
    visit.PlayerNumber = FindOrAppendPlayer(IsCallersRecord, visit.CurrentPlayer);
    YourStats();
}

// What a returning caller's login changes, all in one write before anything is shown: the day and
// its turns, a killed player refused or started again, a position off the map put back on it. The
// news stay in the record until the caller has read them.
struct Return {
    PlayerRecord news;  // the record as it stood, with the news to show
    bool refused = false;
    bool regenerated = false;
};

Return ReturnPlayer() {
    VisitState& visit = Visit();
    DoorSession& door = Door();
    LockedPlayer stored(visit.PlayerNumber);
    PlayerRecord& player = *stored;
    Return result;
    result.news = player;
    const std::string today = DateText();
    const bool killedToday = player.Killed && player.LastDateOn.Text() == today;
    if (player.LastDateOn.Text() != today) player.Turns = kDailyTurns;
    player.LastDateOn = today;
    if (killedToday) {
        result.refused = true;
    } else if (player.Killed) {
        player = NewPlayerRecord(door.FirstName, door.LastName);
        player.Alias = result.news.Alias;
        player.LastDateOn = today;
        CopyNews(result.news, player);  // how he died, still to be read
        result.regenerated = true;
    }
    PutBackOnMap(player);
    stored.Write();
    visit.CurrentPlayer = player;
    return result;
}

}  // namespace

void Login() {
    VisitState& visit = Visit();
    visit.PlayerNumber = 0;

    PlayerFileScan scan;
    bool found = false;
    if (scan.Open() == 0) {
        while (scan.Next(visit.CurrentPlayer)) {
            if (IsCallersRecord(visit.CurrentPlayer)) {
                found = true;
                visit.PlayerNumber = scan.Number();
                break;
            }
        }
        scan.Close();
    }
    if (!found) {
        CreatePlayer();
        return;
    }

    const Return login = ReturnPlayer();
    ShowNews(login.news);
    if (login.refused) {
        DoorClearScreen();
        DoorSetColor(12);
        DoorWriteLn("You have been killed since last entry.");
        DoorWriteLn("You may not play anymore today.");
        DoorNewLine();
        DoorSetColor(15);
        DoorWriteLn("Returning To BBS, Please Wait!");
        EndVisit(EndReason::kRefused);
    }
    if (login.regenerated) {
        DoorClearScreen();
        DoorSetColor(12);
        DoorWriteLn("You have been killed since last entry.");
        DoorWriteLn("Regenerating your character.");
        DoorNewLine();
        DoorSetColor(15);
        PressAnyKey();
    }
    YourStats();
}

}  // namespace dh3
