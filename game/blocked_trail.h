#pragma once
// An action given up because a record it needs stayed locked (another program stopped while it
// held it): nothing of the action was written, the caller is told in a line of the game's own, and
// DH3.LOG names the record for the sysop. A hang-up while waiting ends the visit as any hang-up does.

#include <functional>

#include "platform/record_file.h"

namespace dh3 {

// Runs the action; false when it was given up for a lock, the caller told.
bool RunUnlessBlocked(const std::function<void()>& action);
// A lock the visit cannot start without: the caller is told and the visit ends.
[[noreturn]] void EndVisitForLock(const LockNotGranted& notGranted);

}  // namespace dh3
