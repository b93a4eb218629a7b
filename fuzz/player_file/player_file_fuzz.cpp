// A damaged DH3USER.DAT in a sound game, read as the programs read it: the scan of the login and
// the ranking, each player by number, a caller entering who is not there yet, and dh3maint's
// bulletins.

#include <cstddef>
#include <cstdint>

#include "common/player_file.h"
#include "common/player_ranking.h"
#include "fuzz/support/game_directory.h"
#include "maint/bulletins.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    fuzz::EnterGameDirectory();
    fuzz::WriteSoundMapFile();
    fuzz::WriteSoundCampFile();
    fuzz::WriteGameFile(kPlayerFileName, data, size);
    fuzz::ReadAsTheProgramsDo([] {
        PlayerFileScan scan;
        if (scan.Open() != 0) return;
        PlayerRecord player;
        int count = 0;
        while (scan.Next(player)) count = scan.Number();
        scan.Close();
        for (int number = 1; number <= count + 1; ++number) ReadPlayer(player, number);
    });
    fuzz::ReadAsTheProgramsDo([] { RankPlayerFile(GuardMenOnMap()); });
    fuzz::ReadAsTheProgramsDo([] { WriteBulletins(); });
    fuzz::ReadAsTheProgramsDo([] {
        PlayerRecord newcomer;
        newcomer.UserName = "Nobody Yet";
        FindOrAppendPlayer([](const PlayerRecord& stored) { return stored.UserName.Text() == "Nobody Yet"; },
                           newcomer);
    });
    return 0;
}
