#include "maint/maintenance.h"

#include <algorithm>
#include <span>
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

// Changes `count` records from `index` under one lock, waiting for it at most `waitMs`; false when
// another program kept one of them locked.
template <class Change>
bool ChangeLocked(RecordFile& file, std::int64_t index, std::int64_t count, int waitMs, Change change) {
    try {
        file.LockRecords(index, count, true, waitMs);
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
        if (ChangeLocked(file, index, 1, waitMs, change)) {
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

// Renews one square read from `bytes`, and tells whether it changed; the bytes of a square that
// changed are its new ones.
bool RenewSquareBytes(std::span<std::uint8_t> bytes) {
    MapCellBytes cell;
    std::copy_n(bytes.begin(), MapCell::kSize, cell.begin());
    MapCell square = DecodeMapCell(cell);
    const MapCell before = square;
    RenewSquare(square);
    if (square == before) return false;
    cell = EncodeMapCell(square);
    std::copy(cell.begin(), cell.end(), bytes.begin());
    return true;
}

// Renews `count` squares from `first`, which the run holds locked: one read, and one write when any
// of them changed. The squares draw their random numbers in order.
void RenewSquares(RecordFile& map, std::int64_t first, std::int64_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * MapCell::kSize);
    if (map.ReadRecords(first, bytes) != bytes.size()) ThrowRunTimeError(kDiskReadError, map.Name());
    bool changed = false;
    for (std::size_t offset = 0; offset < bytes.size(); offset += MapCell::kSize) {
        if (RenewSquareBytes(std::span(bytes).subspan(offset, MapCell::kSize))) changed = true;
    }
    if (changed) map.WriteRecords(first, bytes);
}

// Renews the map a row at a time, each row under one lock of its squares, with a dot of progress
// for each square (written with no lock held). A row of which another program keeps a square locked
// is left for later in the run, like a record in ChangeEachRecord; at the end each one left is tried
// again, and the squares of a row still locked then are renewed one by one without waiting, each
// under its own lock. The squares those leave are returned. With no row left for later, the squares
// draw their random numbers in the map's order, row by row.
std::vector<std::int64_t> RenewMap(RecordFile& map) {
    constexpr std::int64_t kRow = kMapColumnCount;
    const std::string rowDots(kRow, '.');
    auto renewRow = [&map](std::int64_t first) { RenewSquares(map, first, kRow); };
    auto pass = [&](std::int64_t first, std::vector<std::int64_t>& left, int& waitMs) {
        if (ChangeLocked(map, first, kRow, waitMs, renewRow)) {
            LocalWrite(rowDots);
        } else {
            left.push_back(first);
            waitMs = 0;
        }
    };
    std::vector<std::int64_t> later;
    std::vector<std::int64_t> locked;
    int waitMs = kLockWaitMs;
    for (std::int64_t first = 0; first < kMapRowCount * kRow; first += kRow) pass(first, later, waitMs);
    waitMs = kLockWaitMs;
    for (std::int64_t first : later) pass(first, locked, waitMs);

    std::vector<std::int64_t> undone;
    auto renewSquare = [&map](std::int64_t index) { RenewSquares(map, index, 1); };
    for (std::int64_t first : locked) {
        for (std::int64_t index = first; index < first + kRow; ++index) {
            if (ChangeLocked(map, index, 1, 0, renewSquare)) {
                LocalWrite(".");
            } else {
                undone.push_back(index);
            }
        }
    }
    return undone;
}

}  // namespace

MaintenanceReport RunMaintenance() {
    Console().Screen.ClearScreen();
    MaintenanceReport report;
    // Visits go on meanwhile: every row of squares and every camp is changed under a lock of its
    // own, read fresh and written back at once, so nothing a caller does meanwhile is lost, and
    // nothing of this run either.
    RecordFile map(kMapFileName, MapCell::kSize);
    int error = map.Reset();
    if (error != 0) ThrowRunTimeError(error, kMapFileName);
    // A short map is refused before any square changes.
    if (map.FileSize() < kMapRowCount * kMapColumnCount) ThrowRunTimeError(kDiskReadError, kMapFileName);
    LocalWrite("Running Maint.");
    report.lockedSquares = RenewMap(map);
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
