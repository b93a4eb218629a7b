/*
 * Holds the door's single DoorSession: Door() makes it on first use, and ResetDoorSession deletes
 * it and makes a fresh default one, so a reference taken from Door() before a reset points at a
 * deleted session.
 */
#include "door/door_session.h"

#include "door/sysop_monitor.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {
DoorSession* session = nullptr;
}  // namespace

DoorSession::DoorSession() {
    // Both remap tables start as the identity, each colour mapping to itself (RemapFore[12] is
    // 12).
    for (std::size_t i = 0; i < RemapFore.size(); ++i) RemapFore[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < RemapBack.size(); ++i) RemapBack[i] = static_cast<std::uint8_t>(i);
    AttachSysopTerminal = AttachLocalTerminal;
    OpenCallerLine = MakeCallerLine;
}

DoorSession::~DoorSession() = default;
DoorSession::DoorSession(DoorSession&&) noexcept = default;
DoorSession& DoorSession::operator=(DoorSession&&) noexcept = default;

DoorSession& Door() {
    if (session == nullptr) session = new DoorSession;
    return *session;
}

void ResetDoorSession() {
    delete session;
    session = new DoorSession;
}

}  // namespace dh3
