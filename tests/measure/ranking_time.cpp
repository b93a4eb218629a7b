// Measures the ranking of the players as the R command and dh3maint make it: DH3USER.DAT read
// record by record, every player scored with his guards, the list sorted. For 1,000, 10,000 and
// 100,000 players; the best of three runs each. A measurement, not a test: it prints numbers.
//
// Usage: ranking_time (run by tests/measure/ranking_time.sh)

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/player_ranking.h"
#include "common/player_record.h"

namespace {

// Players with scores that often tie, a few of them 0 or negative, as a long-running game has.
void WritePlayers(const std::filesystem::path& file, int count) {
    std::mt19937 random(7);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int number = 1; number <= count; ++number) {
        dh3::PlayerRecord player;
        player.UserName = "Caller " + std::to_string(number);
        player.Alias = "rider " + std::to_string(number);
        player.Gold = static_cast<std::int32_t>(random() % 4 == 0 ? random() % 200000 : 1000);
        player.Men = static_cast<std::int32_t>(random() % 4 == 0 ? random() % 5000 : 50) - 1;
        const dh3::PlayerBytes bytes = dh3::EncodePlayer(player);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dh3-ranking-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    // Every twentieth player keeps men on guard somewhere, as the map can hold at most 1738 owners.
    std::printf("%10s  %12s  %10s\n", "players", "ranking (ms)", "listed");
    for (int count : {1000, 10000, 100000}) {
        WritePlayers(folder / "DH3USER.DAT", count);
        dh3::GuardMenByOwner guards;
        for (int owner = 1; owner <= count && guards.size() < 1738; owner += 20) guards[owner] = owner % 300;
        double best = 1e9;
        std::size_t listed = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            listed = dh3::RankPlayerFile(guards)->size();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        std::printf("%10d  %12.1f  %10zu\n", count, best, listed);
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
