/*
 * Checks the hang-up line written to HANG.TXT and what CheckCarrier does when a caller goes away.
 * HangUpLine formats a name and a LocalTime as text. CheckCarrier is driven through the DoorTest
 * fixture's scripted line and signals; it checks the exit, the screen, HANG.TXT and the session's
 * Ending.
 */
#include "door/carrier.h"

#include <gtest/gtest.h>

#include "door/door_session.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

TEST(HangUpLine, NamesTheCallerDayDateAndTime) {
    struct Case {
        LocalTime when;
        const char* text;
    };
    // The LocalTime fields are year, month, day, weekday (0 is Sunday), hour, minute and second;
    // the hour is shown on a 12-hour clock, so 0 stays 0 a.m., 12 is 12 p.m. and 23 is 11 p.m.
    const Case cases[] = {
        {{1992, 12, 10, 4, 9, 5, 7}, "Nedro Quillby Hung Up On Thursday December 10, 1992 at 9:05:07 a.m."},
        {{1992, 12, 10, 4, 12, 0, 0}, "Nedro Quillby Hung Up On Thursday December 10, 1992 at 12:00:00 p.m."},
        {{2026, 1, 4, 0, 15, 5, 7}, "Nedro Quillby Hung Up On Sunday January 4, 2026 at  3:05:07 p.m."},
        {{2026, 7, 4, 6, 0, 30, 9}, "Nedro Quillby Hung Up On Saturday July 4, 2026 at 0:30:09 a.m."},
        {{2026, 7, 4, 6, 23, 59, 59}, "Nedro Quillby Hung Up On Saturday July 4, 2026 at 11:59:59 p.m."},
    };
    for (const Case& c : cases) EXPECT_EQ(HangUpLine("Nedro", "Quillby", c.when), c.text);
}

using CheckCarrierTest = testing::DoorTest;

TEST_F(CheckCarrierTest, ALostCallerIsLoggedAndTheProgramEnds) {
    testing::ScriptedLine& line = StartRemote();
    Door().FirstName = "Nedro";
    Door().LastName = "Quillby";
    // With carrier present, CheckCarrier returns without a throw.
    CheckCarrier();  // the caller is there: nothing happens
    line.carrierLost = true;
    // Losing carrier ends the program by throwing ProgramExit, after the log line and the screen
    // message are written.
    EXPECT_THROW(CheckCarrier(), ProgramExit);
    EXPECT_EQ(ReadFile("HANG.TXT"), "Nedro Quillby Hung Up On Thursday March 5, 2026 at 10:00:00 a.m.\n");
    EXPECT_EQ(Row(1), "Carrier Lost!  There goes Alt-H <grin>!");
    EXPECT_EQ(Row(3), "Returning to BBS!");
    EXPECT_EQ(Door().Ending, EndReason::kCarrierLost);
}

TEST_F(CheckCarrierTest, AHangUpSignalCountsAsALostCarrier) {
    StartRemote();
    // A SIGHUP termination request is treated like lost carrier, and a HANG.TXT line is written.
    RequestTermination(SIGHUP);
    EXPECT_THROW(CheckCarrier(), ProgramExit);
    EXPECT_NE(ReadFile("HANG.TXT").find("Hung Up On"), std::string::npos);
}

TEST_F(CheckCarrierTest, ALocalVisitHasNoCarrierToLose) {
    StartLocal();
    EXPECT_NO_THROW(CheckCarrier());
    // In local mode a termination request still ends the program, but no hang-up is logged:
    // HANG.TXT stays empty.
    RequestTermination(SIGTERM);
    EXPECT_THROW(CheckCarrier(), ProgramExit);
    EXPECT_EQ(ReadFile("HANG.TXT"), "");
}

}  // namespace
}  // namespace dh3
