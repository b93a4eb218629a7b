/*
 * Hands out scripted key codes once the fake clock reaches their arrival time, in the order TypeAt
 * queued them.
 */
#include "tests/support/scripted_keys.h"

#include "platform/clock.h"

namespace dh3::testing {

void ScriptedKeys::Poll(std::string& keys) {
    std::int64_t now = CurrentClock().MonotonicMs();
    // Stops at the first key not yet due, so a key queued later stays behind it even with an
    // earlier time.
    while (!incoming_.empty() && incoming_.front().atMs <= now) {
        keys += incoming_.front().key;
        incoming_.pop_front();
    }
}

void ScriptedKeys::TypeAt(std::int64_t atMs, std::string_view keys) {
    for (char key : keys) incoming_.push_back(Arrival{atMs, key});
}

}  // namespace dh3::testing
