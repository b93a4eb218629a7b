#pragma once
// The BBS's name as the bulletins show it: BBSNAME of node 1's configuration DH31.CFG in the game
// directory, read as the door reads it.

#include <string>

namespace dh3 {

inline constexpr const char* kBbsNameConfig = "DH31.CFG";

// Without its leading and trailing blanks; empty when there is no such file (or it cannot be read)
// or it names no BBS.
std::string BulletinBbsName();

}  // namespace dh3
