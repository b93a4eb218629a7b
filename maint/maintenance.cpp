#include "maint/maintenance.h"

#include <string>
#include <vector>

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

namespace {

// Changes one record under its lock, waiting for it at most `waitMs`; false when another program
// kept it locked.
template <class Change>
bool ChangeLocked(RecordFile& file, std::int64_t index, int waitMs, Change change) {
    try {
        file.LockRecords(index, 1, true, waitMs);
    } catch (const LockNotGranted& notGranted) {
        if (notGranted.Interrupted()) throw;
        return false;
    }
    change(index);
    file.Unlock();
    return true;
}

// Changes the records `index` from 0 while `more(index)` holds, each under its own lock, with a dot
// of progress after each (written with no lock held: a terminal held with Ctrl-S stops no visit).
// A record another program keeps locked (it may be stopped) is left for later in the run; once one
// has made the run wait in vain, the others wait no longer but are left for later at once. At the
// end each one left is tried again the same way; those still locked then are returned.
template <class More, class Change>
std::vector<std::int64_t> ChangeEachRecord(RecordFile& file, More more, Change change) {
    std::vector<std::int64_t> later;
    std::vector<std::int64_t> undone;
    auto pass = [&](std::int64_t index, std::vector<std::int64_t>& left, int& waitMs) {
        if (ChangeLocked(file, index, waitMs, change)) {
            LocalWrite(".");
        } else {
            left.push_back(index);
            waitMs = 0;
        }
    };
    int waitMs = kLockWaitMs;
    for (std::int64_t index = 0; more(index); ++index) pass(index, later, waitMs);
    waitMs = kLockWaitMs;
    for (std::int64_t index : later) pass(index, undone, waitMs);
    return undone;
}

}  // namespace

MaintenanceReport RunMaintenance() {
    Console().Screen.ClearScreen();
    MaintenanceReport report;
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
    report.lockedSquares = ChangeEachRecord(
        map, [](std::int64_t index) { return index < std::int64_t{kMapRowCount} * kMapColumnCount; },
        [&](std::int64_t index) {
            map.ReadAt(index, bytes);
            MapCell square = DecodeMapCell(bytes);
            const MapCell before = square;
            RenewSquare(square);
            if (!(square == before)) map.WriteAt(index, EncodeMapCell(square));
        });
    map.Close();

    RecordFile camps(kCampFileName, CampRecord::kSize);
    if (camps.Reset() != 0) {
        LocalWrite(".Done!");
        return report;
    }
    try {
        DropUnnamedLastCamp();
    } catch (const LockNotGranted& notGranted) {
        if (notGranted.Interrupted()) throw;
        report.campFileLocked = true;
    }
    CampBytes campBytes;
    report.lockedCamps = ChangeEachRecord(
        camps, [&camps](std::int64_t index) { return index < camps.FileSize(); },
        [&](std::int64_t index) {
            camps.ReadAt(index, campBytes);
            CampRecord camp = DecodeCamp(campBytes);
            camp.CampMen = GrownCampMen(camp.CampMen);
            camps.WriteAt(index, EncodeCamp(camp));
        });
    camps.Close();
    LocalWrite(".Done!\r\n");
    return report;
}

std::vector<std::string> DescribeUndone(const MaintenanceReport& report) {
    std::vector<std::string> lines;
    for (std::int64_t index : report.lockedSquares) {
        const auto row = static_cast<int>(index / kMapColumnCount) + 1;
        const auto column = static_cast<int>(index % kMapColumnCount) + 1;
        lines.push_back("square row " + std::to_string(row) + " column " + std::to_string(column) + " (" +
                        kMapFileName + " record " + std::to_string(index + 1) +
                        ") stayed locked by another program: not renewed");
    }
    for (std::int64_t index : report.lockedCamps) {
        lines.push_back("camp " + std::to_string(index + 1) + " (" + kCampFileName + " record " +
                        std::to_string(index + 1) +
                        ") stayed locked by another program: its men did not grow");
    }
    if (report.campFileLocked) {
        lines.push_back(std::string(kCampFileName) +
                        " stayed locked by another program: an unnamed last camp was not looked for");
    }
    if (!report.bulletinsLocked.empty()) {
        lines.push_back(report.bulletinsLocked +
                        " stayed locked by another program: the bulletins were not written");
    }
    return lines;
}

}  // namespace dh3
