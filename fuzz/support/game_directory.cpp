/*
 * Sets up a game directory for each fuzz process and writes the sound record files that the fuzz
 * targets restore around a damaged one. EnterGameDirectory runs its body only on the first call:
 * it moves into a fresh directory, registers the directory's removal at exit, silences output and
 * then calls Sound. Sound writes the three files through the game's own writers and keeps their
 * bytes. Each later WriteSound call copies those kept bytes back through WriteGameFile, so the
 * game's writers run only once per process. ReadAsTheProgramsDo catches RunTimeError and lets any
 * other exception go on up.
 */
#include "fuzz/support/game_directory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"

namespace dh3::fuzz {

namespace {

// The sound files as the programs write them, made once.
struct SoundFiles {
    // The bytes of each file as the game's writers left them, copied back whole on every later
    // write.
    std::string players, map, camps;
};

// Read in binary so that record bytes come back exactly as they were written.
std::string FileBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WritePlayers() {
    // Three players numbered 1 to 3; gold, men and position grow with the number, so player 3 has
    // 3000 gold and 150 men and stands at 3,3.
    const char* aliases[] = {"Kid Ashby", "Mae Dunn", "Silas Crow"};
    for (int number = 1; number <= 3; ++number) {
        PlayerRecord player;
        player.UserName = aliases[number - 1];
        player.Alias = aliases[number - 1];
        player.LastDateOn = "12/13/26";
        player.Gold = 1000 * number;
        player.CreatedFlag = 1;
        player.Turns = 20;
        player.Men = 50 * number;
        player.XPosition = static_cast<std::int16_t>(number);
        player.YPosition = static_cast<std::int16_t>(number);
        WritePlayer(player, number);
    }
}

void WriteMap() {
    InitMapStore();
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            MapCell square;
            // (row + column) % 11 gives values 0 to 10 that repeat along the diagonals; row 1,
            // column 1 gives 2.
            square.Terrain = static_cast<std::uint8_t>((row + column) % 11);
            square.ExitUp = square.ExitDown = square.ExitLeft = square.ExitRight = 1;
            square.AreaGold = column;
            // Only squares 1 to 3 of row 1 name camps, one camp each, matching the three camps
            // that WriteCamps writes.
            if (row == 1 && column <= 3) square.CampNumber = column;
            if (row == 2) {
                // The guard owners of row 2 cycle through 0 to 3 by column, so column 4 has owner
                // 0 and column 5 has owner 1; that square holds 50 men, ten per column.
                square.GuardOwner = static_cast<std::int16_t>(column % 4);
                square.GuardMen = 10 * column;
            }
            PutCell(square, row, column);
        }
    }
    // Saved before the store is released, because FileBytes later reads the map from the file on
    // disk.
    SaveMap();
    ReleaseMapStore();
}

void WriteCamps() {
    for (int number = 1; number <= 3; ++number) {
        CampRecord camp;
        camp.CampName = "Camp " + std::to_string(number);
        camp.ProductionPercent = 3;
        camp.CampMen = 100 * number;
        camp.CampOwner = static_cast<std::int16_t>(number);
        camp.OwnerName = "Owner " + std::to_string(number);
        WriteCamp(number, camp);
    }
}

const SoundFiles& Sound() {
    // A function-local static: the writers run on the first call only, and the file bytes are
    // captured right after they are written, in whatever directory is current at that moment.
    static const SoundFiles files = [] {
        WritePlayers();
        WriteMap();
        WriteCamps();
        return SoundFiles{FileBytes(kPlayerFileName), FileBytes(kMapFileName), FileBytes(kCampFileName)};
    }();
    return files;
}

void WriteWhole(const char* name, const std::string& bytes) {
    WriteGameFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

void EnterGameDirectory() {
    // Later calls return at once, so a target can call this at the start of every input.
    static bool entered = false;
    if (entered) return;
    entered = true;
    // In memory where there is room: the programs flush every file they replace to the disk.
    std::error_code error;
    const std::filesystem::path memory("/dev/shm");
    // Uses /dev/shm when it is a directory and the system temporary directory otherwise; the
    // process id in the name keeps parallel fuzzing processes apart.
    const std::filesystem::path directory =
        (std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path()) /
        ("dh3-fuzz-" + std::to_string(::getpid()));
    // Clears any directory left behind by an earlier process that had the same id.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    // The directory goes with the process however it ends, findings included.
    static const std::string removed = directory.string();
    std::atexit([] { std::filesystem::remove_all(removed); });
    SetFastMode(true);
    ResetConsole();
    // If stdout cannot be sent to /dev/null, the process aborts instead of fuzzing with output
    // switched on.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    // Called last, once the new directory is current, so the sound files are written into it.
    Sound();
}

void WriteGameFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    // The file is truncated, so a shorter input leaves none of the old file's bytes behind.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed write aborts, so a target never runs on a file that does not hold its input.
    if (!out) std::abort();
}

void WriteSoundPlayerFile() {
    WriteWhole(kPlayerFileName, Sound().players);
}

void WriteSoundMapFile() {
    WriteWhole(kMapFileName, Sound().map);
}

void WriteSoundCampFile() {
    WriteWhole(kCampFileName, Sound().camps);
}

void ReadAsTheProgramsDo(const std::function<void()>& reading) {
    try {
        reading();
    } catch (const RunTimeError&) {
    }
}

}  // namespace dh3::fuzz
