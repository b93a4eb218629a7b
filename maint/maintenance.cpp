#include "maint/maintenance.h"

#include "common/camp_file.h"
#include "common/map_store.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/record_file.h"

namespace dh3 {

void RenewSquare(MapCell& square) {
    if (Round(Random() * 100) <= 5) square.AreaGold = static_cast<std::int32_t>(Round(Random() * 250));
    if (square.GuardMen <= 0) {
        if (Round(Random() * 100) <= 1) square.GuardMen = static_cast<std::int32_t>(Round(Random() * 200));
        square.GuardOwner = 0;
    }
}

std::int32_t GrownCampMen(std::int32_t men) {
    return men + static_cast<std::int32_t>(Round(men * 0.03));
}

void RunMaintenance() {
    Console().Screen.ClearScreen();
    InitMapStore();
    LoadMap();
    LocalWrite("Running Maint.");
    MapCell square;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            GetCell(square, row, column);
            LocalWrite(".");
            RenewSquare(square);
            PutCell(square, row, column);
        }
    }
    SaveMap();
    ReleaseMapStore();

    RecordFile camps(kCampFileName, CampRecord::kSize);
    if (camps.Reset() != 0) {
        LocalWrite(".Done!");
        return;
    }
    CampBytes bytes;
    for (std::int64_t number = 0; !camps.Eof(); ++number) {
        camps.Seek(number);
        camps.Read(bytes);
        CampRecord camp = DecodeCamp(bytes);
        camp.CampMen = GrownCampMen(camp.CampMen);
        camps.Seek(number);
        camps.Write(EncodeCamp(camp));
        LocalWrite(".");
    }
    camps.Close();
    LocalWrite(".Done!\r\n");
}

}  // namespace dh3
