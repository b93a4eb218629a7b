/*
 * Tests of the visit log, DH3.LOG, which takes one line per event stamped from the fixture's
 * clock. The start line is built from the DoorSession fields and the node number, and the end line
 * is written only after a start. Error and warning lines stand on their own. Texts in the log go
 * through LogQuoted.
 */
#include "door/visit_log.h"

#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "door/door_session.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using VisitLogTest = testing::DoorTest;

// Advancing the fixture's clock by 65 seconds moves the end line's stamp from 10:00:00 to
// 10:01:05. A telnet CallerLineChoice is logged as line=telnet, and the session's Ending is logged
// as reason=carrier-lost.
TEST_F(VisitLogTest, StartAndEndLinesDescribeTheVisit) {
    DoorSession& door = Door();
    door.FirstName = "Dusty";
    door.LastName = "Trails";
    door.TimeLeft = 30;
    door.BaudRate = 38400;
    door.ComPort = 1;
    door.AnsiMode = true;
    door.SecurityLevel = 10;
    door.BbsTypeWord = "GAP";
    door.CallerLineChoice = LineChoice{LineKind::kTelnetSocket, 0, 5};
    LogVisitStart(2);
    clock.Advance(65 * 1000);
    door.Ending = EndReason::kCarrierLost;
    LogVisitEnd();
    LogVisitEnd();  // written once
    EXPECT_EQ(ReadFile("DH3.LOG"),
              "2026-03-05 10:00:00 node=2 start caller=\"Dusty Trails\" time=30 baud=38400 port=1 ansi=yes "
              "local=no security=10 dropfile=GAP line=telnet\n"
              "2026-03-05 10:01:05 node=2 end reason=carrier-lost\n");
}

// A program reading the log gets each text back exactly: quotes, backslashes and control bytes are
// escaped, every other byte (CP437 included) stands as it is.
TEST_F(VisitLogTest, QuotedTextsReadBackAsWritten) {
    // For example, a tab (0x09) becomes \x09 and DEL becomes \x7F in upper-case hex, while the
    // "[2J" after the ESC stays as it is.
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"Dusty Trails", "\"Dusty Trails\""}, {"\"Evil\" Time=999", "\"\\\"Evil\\\" Time=999\""},
        {"back\\slash", "\"back\\\\slash\""}, {"tab\there\x1b[2J\x7f", "\"tab\\x09here\\x1B[2J\\x7F\""},
        {"\x82t\xe9", "\"\x82t\xe9\""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogQuoted(c.text), c.quoted) << c.text;
}

// An error line and a warning line each carry the node, a reason and a quoted detail, even though
// no visit was started.
TEST_F(VisitLogTest, AnEarlyEndIsLoggedWithoutAVisitLine) {
    LogVisitError(3, "no-dropfile", "No such file or directory");
    LogVisitWarning(3, "stale-dropfile", "DOOR.SYS is 42 minutes old");
    EXPECT_EQ(
        ReadFile("DH3.LOG"),
        "2026-03-05 10:00:00 node=3 error reason=no-dropfile detail=\"No such file or directory\"\n"
        "2026-03-05 10:00:00 node=3 warning reason=stale-dropfile detail=\"DOOR.SYS is 42 minutes old\"\n");
}

// LogVisitEnd with no LogVisitStart before it leaves the log empty.
TEST_F(VisitLogTest, NoEndLineWithoutAStart) {
    LogVisitEnd();
    EXPECT_EQ(ReadFile("DH3.LOG"), "");
}

}  // namespace
}  // namespace dh3
