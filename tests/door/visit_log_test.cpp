#include "door/visit_log.h"

#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "door/door_session.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

using VisitLogTest = testing::DoorTest;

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
    LogVisitStart(2);
    clock.Advance(65 * 1000);
    door.Ending = EndReason::kCarrierLost;
    LogVisitEnd();
    LogVisitEnd();  // written once
    EXPECT_EQ(ReadFile("DH3.LOG"),
              "2026-03-05 10:00:00 node=2 start caller=\"Dusty Trails\" time=30 baud=38400 port=1 ansi=yes "
              "local=no security=10 dropfile=GAP\n"
              "2026-03-05 10:01:05 node=2 end reason=carrier-lost\n");
}

TEST_F(VisitLogTest, NoEndLineWithoutAStart) {
    LogVisitEnd();
    EXPECT_EQ(ReadFile("DH3.LOG"), "");
}

}  // namespace
}  // namespace dh3
