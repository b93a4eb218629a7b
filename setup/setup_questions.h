#pragma once
// The questions of the setup dialogue, each on its own screen: the dialogue's rows are cleared, the
// question's window (its title naming the node) or notes are shown, and the answer is read, starting
// from the value offered. Escape in any of them ends the program (AbortOnEscape).

#include <cstdint>
#include <optional>
#include <string>

#include "setup/game_owner.h"

namespace dh3 {

// The number of lines; the notes say which configurations the answers start from and how many
// players the game has.
int AskLines(int start, int configured, int players);

// The names, asked once for every node.
std::string AskBbsName(const std::string& start);
std::string AskSysopFirst(const std::string& start);
std::string AskSysopLast(const std::string& start);
// The user the BBS runs its doors as; nullopt when the answer is empty (the owners stay).
std::optional<GameOwner> AskGameOwner(const std::string& start);

int AskBbsType(int node, int start);
std::string AskBbsFile(int node, int bbsType, const std::string& start);
int AskCommRoutines(int node, int start);
int AskComPort(int node, int start);
std::int32_t AskLockedBaud(int node, std::int32_t start);
int AskLineMode(int node, int start);
std::int32_t AskMaxTime(int node, std::int32_t start);

// "This game has N players. Delete them and start a fresh game? (y/N)": true only for y or Y.
bool AskFreshGame(int players);

}  // namespace dh3
