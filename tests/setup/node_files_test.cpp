// The BBS file as the configuration keeps it: DOS paths in upper case, Linux folders as typed.

#include "setup/node_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/drop_file.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

TEST(NodeFiles, BbsFileIsUpperCasedWhereThatKeepsItsMeaning) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"e:\\ra\\dorinfo1.def", "E:\\RA\\DORINFO1.DEF"},  // a DOS path, all of it
        {"/sbbs/node1/door.sys", "/sbbs/node1/DOOR.SYS"},  // the name only
        {"/home/Sysop/BBS/Node1/Door.Sys", "/home/Sysop/BBS/Node1/DOOR.SYS"},
        {"door.sys", "DOOR.SYS"},
        {"/bbs/node1/", "/bbs/node1/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BbsFileAsWritten(c.typed), c.written) << c.typed;
}

using NodeFilesTest = testing::DoorTest;

TEST_F(NodeFilesTest, TheDoorFindsTheDropFileTheSysopTyped) {
    std::filesystem::create_directories(directory / "Nodes" / "One");
    const std::string folder = (directory / "Nodes" / "One").string();
    WriteFile("Nodes/One/door.sys", "x");
    const std::string written = BbsFileAsWritten(folder + "/door.sys");
    EXPECT_EQ(written, folder + "/DOOR.SYS");
    EXPECT_EQ(FindDropFile(written), folder + "/door.sys");
}

}  // namespace
}  // namespace dh3
