#pragma once
// Finding or creating the caller's player, the new-player dialogue and the news of the last visit.

#include "common/player_record.h"

namespace dh3 {

// The values of a new player (and of a killed player who starts again), for the caller's name.
PlayerRecord NewPlayerRecord(const std::string& firstName, const std::string& lastName);

// Finds the caller's player or creates one, and ends with the status screen.
void Login();
void NewPlayer();
// The news screen of a record, up to the key the caller presses, then TakeShownNews: a caller who
// hangs up on the screen finds his news again at his next visit.
void ShowNews(const PlayerRecord& player);
// Takes the news the caller has read from his record, read fresh under its lock: News1 "Nothing.",
// the others empty (a second write after the login's). Should another node have written news
// meanwhile, the record's news stay as they are, to be shown at his next visit.
void TakeShownNews(const PlayerRecord& shown);

}  // namespace dh3
