#pragma once
// The state of one visit: who is playing, the copies of records the game works on, where a retreat
// leads, and whether the caller runs the companion terminal.

#include <cstdint>

#include "common/camp_record.h"
#include "common/map_cell.h"
#include "common/player_record.h"

namespace dh3 {

struct VisitState {
    int PlayerNumber = 0;  // record number of the caller's player, from 1
    PlayerRecord CurrentPlayer;
    PlayerRecord OtherPlayer;   // for reading other players one at a time
    int OtherPlayerNumber = 0;  // the record number of the player in OtherPlayer
    CampRecord Camp;            // for reading camps one at a time
    MapCell CurrentCell;        // a copy of the player's own square
    MapCell ScanCell;           // for commands that walk over many squares
    bool TerminalDetected = false;
    // The player left a town to travel on: whoever opened the town starts the travel afresh, so
    // walking from town to town never nests one visit inside another.
    bool LeftTownToTravel = false;

    // The square a retreat returns to. While travelling it is the square the map character was
    // last saved from, so it also says where that character is put back.
    int PreviousRow = 1;
    int PreviousColumn = 1;
    // The map character under the player's marker and the colour to put it back in.
    std::uint8_t SavedSquareText = ' ';
    std::uint8_t SavedColor = 0;
};

VisitState& Visit();
void ResetVisitState();

}  // namespace dh3
