#pragma once
// The maintenance run: fresh gold and mercenaries on the map, and 3 % more men in every camp.

#include <cstdint>
#include <string>
#include <vector>

#include "common/map_cell.h"

namespace dh3 {

// Renews one square: sometimes new gold in place of the old, sometimes mercenaries on a square
// without men; a square without men loses its owner.
void RenewSquare(MapCell& square);
// The men of a camp after one run: 3 % more, rounded half away from zero.
std::int32_t GrownCampMen(std::int32_t men);

// What a run could not do: records another program kept locked through the run (counted from 0).
struct MaintenanceReport {
    std::vector<std::int64_t> lockedSquares;
    std::vector<std::int64_t> lockedCamps;
    bool campFileLocked = false;  // the look for an unnamed last camp was left out
    std::string bulletinsLocked;  // the records that kept the bulletins from being written
    bool Complete() const {
        return lockedSquares.empty() && lockedCamps.empty() && !campFileLocked && bulletinsLocked.empty();
    }
};

// The whole run on the files of the current directory, with its progress line.
MaintenanceReport RunMaintenance();
// A line for each thing the run could not do.
std::vector<std::string> DescribeUndone(const MaintenanceReport& report);

}  // namespace dh3
