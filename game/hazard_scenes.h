#pragma once
// The full-screen pictures of the terrain hazards, as ANSI text. Each ends with a rule across the
// screen, the cursor on the row where the loss is told, and plain attributes.

#include <string>

namespace dh3 {

std::string FallingRocksScene();  // the mountains
std::string DropOffsScene();      // the river
std::string QuicksandScene();     // the desert
std::string AlligatorsScene();    // the swamp
std::string SnakesScene();        // grave yards, grassland and brush

}  // namespace dh3
