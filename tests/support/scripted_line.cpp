/*
 * Queues scripted incoming bytes with times checked against the fake clock, and collects every
 * sent byte for TakeSent.
 */
#include "tests/support/scripted_line.h"

#include "platform/clock.h"

namespace dh3::testing {

bool ScriptedLine::ByteReady() {
    return !incoming_.empty() && incoming_.front().atMs <= CurrentClock().MonotonicMs();
}

bool ScriptedLine::ReadByte(std::uint8_t& byte) {
    // Through ByteReady, a byte queued behind one not yet due stays unread even when its own time
    // has passed.
    if (!ByteReady()) return false;
    byte = incoming_.front().byte;
    incoming_.pop_front();
    return true;
}

void ScriptedLine::Type(std::string_view bytes) {
    TypeAt(0, bytes);
}

void ScriptedLine::TypeAt(std::int64_t atMs, std::string_view bytes) {
    for (unsigned char c : bytes) incoming_.push_back(Arrival{atMs, c});
}

std::string ScriptedLine::TakeSent() {
    std::string all = std::move(sent);
    // The clear leaves sent empty whatever state the move left it in.
    sent.clear();
    return all;
}

}  // namespace dh3::testing
