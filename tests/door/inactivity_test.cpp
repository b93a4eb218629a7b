/*
 * Tests the door's idle-caller timeout. Each test starts a remote caller on a scripted line under
 * a fake clock, sets the idle limit in minutes, and calls DoorReadKey. It then checks the bytes
 * sent down the line, how far the fake clock moved, the recorded ending, the HANG.TXT note and the
 * sysop's screen row. StartCaller has to run before each read, and ResetDoorAndConsole has to run
 * between the cases of one test.
 */
#include "door/inactivity.h"

#include <gtest/gtest.h>

#include "door/door_session.h"
#include "door/terminal_input.h"
#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// Milliseconds in a minute, in the same units as clock.MonotonicMs.
constexpr std::int64_t kMinute = 60 * 1000;
const std::string kWarning = "\a\r\nWake up, partner!  Press a key soon or you ride back to the BBS.\r\n";
const std::string kGoodbye = "\r\nYou dozed off in the saddle.  Back to the BBS you go!\r\n";

class InactivityTest : public testing::DoorTest {
  protected:
    // Starts a remote visit with the given idle limit and returns the scripted line, so a test can
    // schedule keys on it and inspect what was sent.
    testing::ScriptedLine& StartCaller(int minutes) {
        testing::ScriptedLine& line = StartRemote();
        Door().StatusOn = false;  // no time limit to end the wait first
        Door().InactiveMinutes = static_cast<std::int16_t>(minutes);
        Door().FirstName = "Calamity";
        Door().LastName = "Jane";
        return line;
    }
};

TEST_F(InactivityTest, AnIdleCallerIsWarnedAMinuteBeforeAndEndedLikeAHangUp) {
    testing::ScriptedLine& line = StartCaller(5);
    EXPECT_THROW(DoorReadKey(), ProgramExit);
    EXPECT_EQ(line.sent, kWarning + kGoodbye);
    // The wait ends no earlier than the limit and less than 1.1 seconds after it.
    EXPECT_GE(clock.MonotonicMs(), 5 * kMinute);
    EXPECT_LT(clock.MonotonicMs(), 5 * kMinute + 1100);
    EXPECT_EQ(Door().Ending, EndReason::kInactive);
    EXPECT_EQ(ReadFile("HANG.TXT"), "Calamity Jane Hung Up On Thursday March 5, 2026 at 10:05:00 a.m.\n");
    EXPECT_EQ(Row(1), "No key for 5 minutes: the caller was logged off.");
}

TEST_F(InactivityTest, TheWarningComesAtFourMinutesAndAKeyStartsTheCountAgain) {
    testing::ScriptedLine& line = StartCaller(5);
    // The key arrives at 4:30, after the four-minute warning and before the five-minute end.
    line.TypeAt(4 * kMinute + 30 * 1000, "x");
    EXPECT_EQ(DoorReadKey(), 'x');
    const std::string sent = line.TakeSent();
    EXPECT_EQ(sent, kWarning);
    // The next wait gets its own warning, and its end five minutes after the key.
    EXPECT_THROW(DoorReadKey(), ProgramExit);
    EXPECT_EQ(line.sent, kWarning + kGoodbye);
    // The second count starts at the 4:30 key, so it ends at 4:30 + 5:00 = 9:30; the upper bound
    // allows one more second plus 100 ms.
    EXPECT_GE(clock.MonotonicMs(), 9 * kMinute + 30 * 1000);
    EXPECT_LT(clock.MonotonicMs(), 9 * kMinute + 31 * 1000 + 100);
}

TEST_F(InactivityTest, TheSysopsKeysCountAsActivity) {
    testing::ScriptedLine& line = StartCaller(5);
    // A sysop key at 4:00 restarts the count, so at 8:00 only four minutes have passed since the
    // last key. The change in TimeAdjust shows that the door served the arrow.
    TypeLocal(std::string("\0\x48", 2), 4 * kMinute);  // Up arrow, served by the door
    line.TypeAt(8 * kMinute, "y");
    EXPECT_EQ(DoorReadKey(), 'y');
    EXPECT_EQ(line.sent, "");  // neither warned nor ended
    EXPECT_EQ(Door().TimeAdjust, 2);
}

TEST_F(InactivityTest, TheSysopReadsTheLimitInMinutesOrInOneMinute) {
    const std::pair<int, const char*> cases[] = {
        {1, "No key for 1 minute: the caller was logged off."},
        {2, "No key for 2 minutes: the caller was logged off."},
    };
    // The door and console are reset on every pass, so each limit starts from a fresh visit.
    for (const auto& [minutes, notice] : cases) {
        SCOPED_TRACE(minutes);
        ResetDoorAndConsole();
        StartCaller(minutes);
        EXPECT_THROW(DoorReadKey(), ProgramExit);
        EXPECT_EQ(Row(1), notice);
    }
}

TEST_F(InactivityTest, ALimitOfOneMinuteWarnsHalfWay) {
    testing::ScriptedLine& line = StartCaller(1);
    // With a one-minute limit the warning comes at 30 seconds, so a key at 40 seconds arrives
    // after the warning but before the end.
    line.TypeAt(40 * 1000, "z");
    EXPECT_EQ(DoorReadKey(), 'z');
    EXPECT_EQ(line.sent, kWarning);
}

TEST_F(InactivityTest, ZeroAndLocalVisitsNeverEnd) {
    testing::ScriptedLine& line = StartCaller(0);
    // With a limit of 0, three hours of silence bring neither a warning nor an end.
    line.TypeAt(3 * 60 * kMinute, "q");
    EXPECT_EQ(DoorReadKey(), 'q');
    EXPECT_EQ(line.sent, "");

    ResetDoorAndConsole();
    // A local visit has no caller line, so no idle limit applies to it.
    StartLocal();
    Door().StatusOn = false;
    TypeLocal("k", 3 * 60 * kMinute);
    EXPECT_EQ(DoorReadKey(), 'k');
    EXPECT_EQ(Door().Ending, EndReason::kNone);
}

}  // namespace
}  // namespace dh3
