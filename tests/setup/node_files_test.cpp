// The node's files: the BBS file as the configuration keeps it (DOS paths in upper case, Linux
// folders as typed), the start script, and the modes of the files dh3init creates.

#include "setup/node_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/map_store.h"
#include "door/drop_file.h"
#include "platform/text_file.h"
#include "setup/installed_data.h"
#include "setup/new_game.h"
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

TEST(NodeFiles, TheStartScriptRunsTheDoorByItsFullPathWhateverThePathsHold) {
    const std::string script = StartScriptText(12, "/bbs/it's here", "/opt/d h3/bin/dh3");
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n"));
    EXPECT_NE(script.find("\ncd '/bbs/it'\\''s here' || exit 1\n"), std::string::npos) << script;
    EXPECT_TRUE(script.ends_with("\nexec '/opt/d h3/bin/dh3' 12 \"$@\"\n")) << script;
}

// The files dh3init creates are group-writable where the sysop's umask lets them be (a BBS group
// sharing the game), and only as the umask lets them.
TEST_F(NodeFilesTest, CreatedFilesAreMode0664LessTheUmask) {
    const std::filesystem::path shared = directory / "shared";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(directory / "game");
    std::filesystem::current_path(directory / "game");
    WriteFile("shared/MAP.ASC", "x");
    std::filesystem::permissions(shared / "MAP.ASC", std::filesystem::perms::owner_read);
    struct Case {
        mode_t umask;
        unsigned file, script;
    };
    for (const Case& c : {Case{022, 0644, 0755}, Case{002, 0664, 0775}, Case{077, 0600, 0700}}) {
        const mode_t previous = ::umask(c.umask);
        WriteNodeConfig(1, NodeAnswers{});
        WriteSampleBatch(1);
        WriteStartScript(1);
        CopyMissingGameFiles(shared);
        InitMapStore();
        MoveIntoPlace(WriteMapFile(), "DH3MAP.DAT");
        ReleaseMapStore();
        ::umask(previous);
        auto mode = [](const char* name) {
            struct stat status {};
            EXPECT_EQ(::stat(name, &status), 0) << name;
            return static_cast<unsigned>(status.st_mode & 07777);
        };
        for (const char* name : {"DH31.CFG", "DH31.BAT", "MAP.ASC", "DH3MAP.DAT"}) {
            EXPECT_EQ(mode(name), c.file) << name << " under umask " << std::oct << c.umask;
        }
        EXPECT_EQ(mode("DH31.sh"), c.script) << std::oct << c.umask;
        for (const char* name : {"DH31.CFG", "DH31.BAT", "DH31.sh", "MAP.ASC", "DH3MAP.DAT"})
            std::filesystem::remove(name);
    }
}

}  // namespace
}  // namespace dh3
