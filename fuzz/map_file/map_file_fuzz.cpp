// A damaged DH3MAP.DAT in a sound game, read as the programs read it: the map loaded whole and its
// guards counted, squares read one by one, the camps it names, dh3view's picture, and dh3maint's
// run with its bulletins.

#include <cstddef>
#include <cstdint>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "common/player_ranking.h"
#include "fuzz/support/game_directory.h"
#include "maint/bulletins.h"
#include "maint/maintenance.h"
#include "mapview/map_view.h"
#include "platform/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    fuzz::EnterGameDirectory();
    fuzz::WriteSoundPlayerFile();
    fuzz::WriteSoundCampFile();
    fuzz::WriteGameFile(kMapFileName, data, size);
    SetRandomSeed(1);
    fuzz::ReadAsTheProgramsDo([] {
        InitMapStore();
        LoadMap();
        RankPlayerFile(GuardMenOnMap());
        ReleaseMapStore();
    });
    fuzz::ReadAsTheProgramsDo([] {
        const int corners[][2] = {
            {1, 1}, {1, kMapColumnCount}, {kMapRowCount, 1}, {kMapRowCount, kMapColumnCount}};
        for (const auto& corner : corners) ReadSquare(corner[0], corner[1]);
    });
    fuzz::ReadAsTheProgramsDo([] {
        for (int number = 1; number <= CampCount(); ++number) MapFileNamesCamp(number);
    });
    fuzz::ReadAsTheProgramsDo([] { DrawMapView(); });
    fuzz::ReadAsTheProgramsDo([] {
        RunMaintenance();
        WriteBulletins();
    });
    return 0;
}
