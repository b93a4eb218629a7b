#include "game/own_player.h"

#include "common/map_store.h"
#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/terminal_output.h"
#include "game/login.h"
#include "game/map_position.h"
#include "game/screen_helpers.h"
#include "game/visit_state.h"
#include "platform/run_time_error.h"

namespace dh3 {
namespace {

// A killed record is news to the visit only while the visit holds the caller alive; once the visit
// itself has written his death, there is nothing left to learn.
bool KilledUnknown(const PlayerRecord& stored) {
    return stored.Killed && !Visit().CurrentPlayer.Killed;
}

}  // namespace

OwnPlayer::OwnPlayer() : LockedPlayer(Visit().PlayerNumber) {
    if (KilledUnknown(Value())) throw KilledElsewhere{};
    PutBackOnMap(**this);  // the record's next write keeps him on the map
}

void OwnPlayer::Write() {
    LockedPlayer::Write();
    Visit().CurrentPlayer = Value();
}

void RefreshCurrentCell() {
    VisitState& visit = Visit();
    visit.CurrentCell = ReadSquare(visit.CurrentPlayer.XPosition, visit.CurrentPlayer.YPosition);
}

void RefreshVisit() {
    VisitState& visit = Visit();
    PlayerRecord stored;
    const int error = ReadPlayer(stored, visit.PlayerNumber);
    if (error != 0) ThrowRunTimeError(error, kPlayerFileName);
    if (KilledUnknown(stored)) throw KilledElsewhere{};
    if (OnMap(stored.XPosition, stored.YPosition)) {
        visit.CurrentPlayer = stored;
    } else {
        OwnPlayer player;  // puts him back on the map
        player.Write();
    }
    RefreshCurrentCell();
}

void EndKilledElsewhere() {
    VisitState& visit = Visit();
    PlayerRecord news;
    {
        // His day is written before anything is shown, so that he is turned away for the rest of
        // it; the news are taken once he has read them, as login takes them.
        LockedPlayer stored(visit.PlayerNumber);
        stored->LastDateOn = DateText();
        stored.Write();
        news = stored.Value();
        visit.CurrentPlayer = stored.Value();
    }
    ShowNews(news);
    DoorNewLine();
    DoorSetColor(15);
    DoorWriteLn("Returning To BBS, Please Wait!");
    EndVisit(EndReason::kKilled);
}

}  // namespace dh3
