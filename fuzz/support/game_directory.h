#pragma once
// What the record-file targets share: a game directory of the process's own as the current
// directory, sound files around the one being damaged, and the programs' way of ending on a file
// they cannot read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dh3::fuzz {

// Once per process: a fresh temporary directory as the current directory, pauses that return at
// once, a console without a terminal, and the programs' progress output sent nowhere.
void EnterGameDirectory();

// Replaces the file of the game directory with the bytes.
void WriteGameFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// The sound files of a small game: three players, who guard squares of the map; a map whose first
// squares name camps 1 to 3; and those three camps. Each call writes the file afresh.
void WriteSoundPlayerFile();
void WriteSoundMapFile();
void WriteSoundCampFile();

// Runs the programs' reading of the files. A run-time error is how a program reports a file it
// cannot read (the program ends with it), so it ends the reading here too; anything else is a
// finding and goes on up.
void ReadAsTheProgramsDo(const std::function<void()>& reading);

}  // namespace dh3::fuzz
