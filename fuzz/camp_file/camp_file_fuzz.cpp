// A damaged DH3CAMP.DAT in a sound game, read as the programs read it: the camps counted and read
// by number, the last one that no square names dropped, the number a new camp gets, and
// dh3maint's run that lets every camp grow.

#include <cstddef>
#include <cstdint>

#include "common/camp_file.h"
#include "fuzz/support/game_directory.h"
#include "maint/maintenance.h"
#include "platform/random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    fuzz::EnterGameDirectory();
    fuzz::WriteSoundPlayerFile();
    fuzz::WriteSoundMapFile();
    fuzz::WriteGameFile(kCampFileName, data, size);
    SetRandomSeed(1);
    fuzz::ReadAsTheProgramsDo([] {
        const int count = CampCount();
        CampRecord camp;
        for (int number = 1; number <= count + 1; ++number) {
            if (CampExists(number)) ReadCamp(number, camp);
        }
    });
    fuzz::ReadAsTheProgramsDo([] { RunMaintenance(); });
    fuzz::ReadAsTheProgramsDo([] {
        DropUnnamedLastCamp();
        CampRecord camp;
        camp.CampName = "New Camp";
        const int expected = NextCampNumber();
        if (AppendCamp(camp) != expected) __builtin_trap();
    });
    return 0;
}
