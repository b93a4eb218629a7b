/*
 * Tests MonitorKeys, which turns keys typed at a monitor into the keys the door receives. An ESC
 * followed by a letter within the wait becomes a two-byte Alt code, and an ESC alone is released
 * once the wait passes. Ctrl-] asks to leave and is not passed on. Take feeds one key with its
 * time, Tick releases a held ESC whose wait is over, and WaitMs says how long until that happens.
 */
#include "door/monitor_client.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

// Keys typed at the monitor at the given times, and what the door gets.
struct Typed {
    std::int64_t atMs;
    std::string keys;
};

// Ticks before each step's keys, so an ESC whose wait already ran out is released before a later
// key. The final Tick at endMs flushes anything still held.
std::string DoorGets(const std::vector<Typed>& typed, std::int64_t endMs, bool* leave = nullptr) {
    MonitorKeys translator;
    std::string out;
    for (const Typed& step : typed) {
        translator.Tick(step.atMs, out);
        for (unsigned char key : step.keys) translator.Take(key, step.atMs, out);
    }
    translator.Tick(endMs, out);
    if (leave != nullptr) *leave = translator.LeaveRequested();
    return out;
}

TEST(MonitorKeys, EscapeThenALetterIsAltWhereTheTerminalHasNone) {
    struct Case {
        const char* what;
        std::vector<Typed> typed;
        std::string expected;
    };
    const Case cases[] = {
        {"ESC then c", {{0, "\x1b"}, {400, "c"}}, std::string("\0\x2e", 2)},
        {"ESC then D", {{0, "\x1b"}, {900, "D"}}, std::string("\0\x20", 2)},
        {"a real Alt key", {{0, std::string("\0\x23", 2)}}, std::string("\0\x23", 2)},
        {"ESC alone, a second later", {{0, "\x1b"}}, "\x1b"},
        {"ESC twice is one ESC at once", {{0, "\x1b\x1b"}, {10, "y"}}, "\x1by"},
        {"ESC and a key that is no letter", {{0, "\x1b"}, {100, "\r"}}, "\x1b\r"},
        {"ESC then an arrow", {{0, "\x1b"}, {100, std::string("\0\x48", 2)}}, std::string("\x1b\0\x48", 3)},
        {"a letter too late",
         {{0, "\x1b"}, {1500, "c"}},
         "\x1b"
         "c"},
        {"text for the caller", {{0, "Howdy"}}, "Howdy"},
    };
    // With endMs at 5000, every held ESC is released. A letter 1.5 seconds after ESC comes too
    // late and arrives as a plain c after a bare ESC.
    for (const Case& c : cases) EXPECT_EQ(DoorGets(c.typed, 5000), c.expected) << c.what;
}

TEST(MonitorKeys, CtrlBracketLeavesAndSendsNothing) {
    bool leave = false;
    EXPECT_EQ(DoorGets({{0, "ab\x1d"}}, 10, &leave), "ab");
    EXPECT_TRUE(leave);
}

TEST(MonitorKeys, TheHeldEscapeSaysHowLongItWaits) {
    MonitorKeys translator;
    std::string out;
    // -1 means no ESC is held, so there is nothing to wait for.
    EXPECT_EQ(translator.WaitMs(0), -1);
    translator.Take(27, 100, out);
    // The ESC taken at 100 waits until 1100, so at 400 there are 700 ms left. At 1200 the wait is
    // over and 0 is returned. The ESC stays out of the output until a Tick.
    EXPECT_EQ(translator.WaitMs(400), 700);
    EXPECT_EQ(translator.WaitMs(1200), 0);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace dh3
