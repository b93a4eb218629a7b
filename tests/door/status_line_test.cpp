// The status line's node: the one the drop file names, else the one the door was started for.

#include "door/status_line.h"

#include <gtest/gtest.h>

#include "door/door_session.h"
#include "platform/local_console.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

class StatusLineTest : public testing::DoorTest {};

TEST_F(StatusLineTest, TheNodeIsTheDropFilesElseTheOneTheDoorWasStartedFor) {
    struct Case {
        const char* what;
        std::uint8_t dropFileNode;  // 0: the drop file names none
        int startedFor;
        const char* title;
    };
    const Case cases[] = {
        {"DOOR.SYS names no node", 0, 3, "Dustharrow ]I[ v.12 Beta - Node 3"},
        {"DORINFO or DOOR32.SYS names one", 2, 3, "Dustharrow ]I[ v.12 Beta - Node 2"},
        {"a node number of more than one digit", 0, 12, "Dustharrow ]I[ v.12 Beta - Node 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDoorAndConsole();
        StartRemote();
        Door().NodeNumber = c.dropFileNode;
        Door().VisitNode = c.startedFor;
        Door().Title = "Dustharrow ]I[ v.12 Beta";
        Door().TimeLeft = 30;
        UpdateStatusLine();
        const std::string title = c.title;
        EXPECT_EQ(Row(25).substr(static_cast<std::size_t>(40 - static_cast<int>(title.size()) / 2 - 1),
                                 title.size()),
                  title);
    }
}

}  // namespace
}  // namespace dh3
