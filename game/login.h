#pragma once
// Finding or creating the caller's player, the new-player dialogue and the news of the last visit.

#include "common/player_record.h"

namespace dh3 {

// The values of a new player (and of a killed player who starts again), for the caller's name.
PlayerRecord NewPlayerRecord(const std::string& firstName, const std::string& lastName);

// Finds the caller's player or creates one, and ends with the status screen.
void Login();
void NewPlayer();
// The news screen of a record, up to the key the caller presses.
void ShowNewsScreen(const PlayerRecord& player);
// Takes the record's news, as the caller has seen them: News1 "Nothing.", the others empty, and
// LastDateOn today.
void TakeNews(PlayerRecord& player);

}  // namespace dh3
