// Measures what reading the game's records fresh costs: the whole map read before every screen that
// shows squares, one square read, and one change of a player under its lock (read, change, write).
// The average of many runs each. A measurement, not a test: it prints numbers.
//
// Usage: map_read_time (run by tests/measure/map_read_time.sh)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "common/locked_records.h"
#include "common/map_store.h"
#include "common/player_file.h"

namespace {

double MicrosecondsEach(int runs, const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) work();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dh3-map-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    dh3::InitMapStore();
    dh3::SaveMap();
    dh3::AppendPlayer(dh3::PlayerRecord{});

    std::printf("whole map read (92114 bytes, shared lock): %8.1f us\n",
                MicrosecondsEach(2000, [] { dh3::LoadMap(); }));
    std::printf("one square read (shared lock):             %8.1f us\n",
                MicrosecondsEach(20000, [] { dh3::ReadSquare(10, 40); }));
    std::printf("one player changed (lock, read, write):    %8.1f us\n", MicrosecondsEach(20000, [] {
                    dh3::LockedPlayer player(1);
                    player->Gold += 1;
                    player.Write();
                }));
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
