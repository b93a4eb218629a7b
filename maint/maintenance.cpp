#include "maint/maintenance.h"

#include "common/camp_file.h"
#include "common/game_numbers.h"
#include "common/map_store.h"
#include "common/saturating.h"
#include "platform/local_console.h"
#include "platform/random.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"

namespace dh3 {

void RenewSquare(MapCell& square) {
    if (Round(Random() * 100) <= 5) square.AreaGold = static_cast<std::int32_t>(Round(Random() * 250));
    if (square.GuardMen <= 0) {
        if (Round(Random() * 100) <= 1) square.GuardMen = static_cast<std::int32_t>(Round(Random() * 200));
        square.GuardOwner = 0;
    }
}

std::int32_t GrownCampMen(std::int32_t men) {
    return AddCapped(men, Round(static_cast<double>(men) * kCampGrowthPercent / 100));
}

void RunMaintenance() {
    Console().Screen.ClearScreen();
    // Visits go on meanwhile: every square and every camp is changed under a lock of its own, read
    // fresh and written back at once, so nothing a caller does meanwhile is lost, and nothing of
    // this run either.
    RecordFile map(kMapFileName, MapCell::kSize);
    int error = map.Reset();
    if (error != 0) ThrowRunTimeError(error, kMapFileName);
    // A short map is refused before any square changes.
    if (map.FileSize() < kMapRowCount * kMapColumnCount) ThrowRunTimeError(kDiskReadError, kMapFileName);
    LocalWrite("Running Maint.");
    MapCellBytes bytes;
    for (int row = 1; row <= kMapRowCount; ++row) {
        for (int column = 1; column <= kMapColumnCount; ++column) {
            const std::int64_t index = SquareNumber(row, column) - 1;
            map.LockRecords(index, 1, true);
            map.ReadAt(index, bytes);
            LocalWrite(".");
            MapCell square = DecodeMapCell(bytes);
            const MapCell before = square;
            RenewSquare(square);
            if (!(square == before)) map.WriteAt(index, EncodeMapCell(square));
            map.Unlock();
        }
    }
    map.Close();

    RecordFile camps(kCampFileName, CampRecord::kSize);
    if (camps.Reset() != 0) {
        LocalWrite(".Done!");
        return;
    }
    DropUnnamedLastCamp();
    CampBytes campBytes;
    for (std::int64_t index = 0; index < camps.FileSize(); ++index) {
        camps.LockRecords(index, 1, true);
        camps.ReadAt(index, campBytes);
        CampRecord camp = DecodeCamp(campBytes);
        camp.CampMen = GrownCampMen(camp.CampMen);
        camps.WriteAt(index, EncodeCamp(camp));
        camps.Unlock();
        LocalWrite(".");
    }
    camps.Close();
    LocalWrite(".Done!\r\n");
}

}  // namespace dh3
