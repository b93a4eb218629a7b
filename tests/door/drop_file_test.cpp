/*
 * Drives ReadDropFile and FindDropFile against real files in the per-test directory that DoorTest
 * provides. The session from Door() holds the configured type and path before each read and the
 * fields that were read after it. The failure cases check each type's message and that the program
 * ends through ProgramExit with EndReason::kSysop. Other tests cover case-insensitive file names,
 * the stale-file warning, GTPATH lookup, control bytes in names, and DoorInit's later capping and
 * proper-casing. Door() keeps its state across loop passes, so each pass configures the session
 * and clears fields before reading.
 */
#include "door/drop_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "door/door_session.h"
#include "door/door_startup.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "tests/door/drop_file_fixture.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

namespace fs = std::filesystem;

// Clears GTPATH before and after each test, so a value from the shell or from an earlier test
// cannot send the GT read to another folder.
class DropFileTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        ::unsetenv("GTPATH");
    }
    void TearDown() override {
        ::unsetenv("GTPATH");
        testing::DoorTest::TearDown();
    }

    // Copies a fixture into the test's directory under the given name.
    void CopyFixture(const std::string& relative, const fs::path& to) const {
        // Fixtures are found through DH3_TEST_DATA, so the test fails here, not later, when that
        // variable is missing.
        const char* data = std::getenv("DH3_TEST_DATA");
        ASSERT_NE(data, nullptr) << "DH3_TEST_DATA is not set";
        if (to.has_parent_path()) fs::create_directories(directory / to.parent_path());
        fs::copy_file(fs::path(data) / "dropfiles" / relative, directory / to,
                      fs::copy_options::overwrite_existing);
    }

    // Reads the drop file; the message line when the program ended instead.
    std::optional<int> ReadEndsProgram(const std::string& firstArgument = "1") {
        // Returns nullopt when the read finishes normally. When the read ends the program, returns
        // the code carried by the ProgramExit.
        try {
            ReadDropFile(firstArgument);
        } catch (const ProgramExit& exit) {
            return exit.code;
        }
        return std::nullopt;
    }

    // Only the type and path are set. Fields left from an earlier read stay in the session unless
    // a test clears them.
    void Configure(int type, const std::string& path) {
        Door().BbsType = type;
        Door().BbsFile = path;
    }
};

// A target path that is a folder exists but cannot be opened as a file, which lets each type's
// "missing" and "unreadable" messages be told apart.
struct FailureCase {
    int type;
    bool fileIsAFolder;  // present but cannot be opened
    const char* message;
};

const FailureCase kFailures[] = {
    {kBbsDorinfo, false, "Cannot find node1/DROP.FIL"},
    {kBbsDorinfo, true, "Can't open node1/DROP.FIL"},
    {kBbsDorinfoAlternate, false, "Cannot find node1/DROP.FIL"},
    {kBbsPcb12, false, "Can't read system file node1/DROP.FIL"},
    {kBbsPcb12, true, "Can't read system file node1/DROP.FIL"},
    {kBbsPcb14, false, "Cannot Open node1/DROP.FIL"},
    {kBbsWwiv, false, "Cannot Find node1/DROP.FIL"},
    {kBbsWwiv, true, "Error Accessing node1/DROP.FIL"},
    {kBbsPhoenix, false, "Cannot find node1/DROP.FIL"},
    {kBbsPhoenix, true, "Cannot find node1/DROP.FIL"},
    {kBbsWildcat, false, "Cannot Find node1/DROP.FIL!"},
    {kBbsWildcat, true, "Error Accessing node1/DROP.FIL"},
    {kBbsGap, false, "Error Accessing node1/DROP.FIL!"},
    {kBbsGap, true, "Error Accessing node1/DROP.FIL!"},
    {kBbsSpitfire, false, "Error Accessing node1/DROP.FIL!"},
    {kBbsSpitfire, true, "Error Accessing node1/DROP.FIL!"},
    {kBbsGt, false, "Unable to Access node1/DROP.FIL"},
    {kBbsGt, true, "Unable to Access node1/DROP.FIL"},
    {kBbsDoor32, false, "Error Accessing node1/DROP.FIL!"},
    {kBbsDoor32, true, "Error Accessing node1/DROP.FIL!"},
};

// Every type ends with exit code 0 and EndReason::kSysop. Only the message text and the screen
// handling differ between types.
TEST_F(DropFileTest, AFileThatCannotBeReadEndsTheProgramWithTheTypesMessage) {
    for (const FailureCase& failure : kFailures) {
        SCOPED_TRACE(failure.message);
        // Each pass rebuilds node1 from nothing, so a folder left by the previous case cannot turn
        // a "missing" case into an "unreadable" one.
        fs::remove_all(directory / "node1");
        if (failure.fileIsAFolder) fs::create_directories(directory / "node1" / "DROP.FIL");
        Configure(failure.type, "node1/DROP.FIL");
        Console().Screen.ClearScreen();
        Console().Screen.Write("Configuration read.\r\n");
        Door().Ending = EndReason::kNone;

        EXPECT_EQ(ReadEndsProgram(), 0);
        EXPECT_EQ(Door().Ending, EndReason::kSysop);
        // The other readers clear the screen first, so their message lands on row 1 and the
        // earlier text is gone.
        if (failure.type == kBbsPcb12) {
            // The only reader that leaves the screen as it was.
            EXPECT_EQ(Row(1), "Configuration read.");
            EXPECT_EQ(Row(2), failure.message);
        } else {
            EXPECT_EQ(Row(1), failure.message);
            EXPECT_EQ(Row(2), "");
        }
    }
}

// For ReadPcBoard14 a missing file gives a message, as in the table, but a file that cannot be
// opened raises kAccessDenied with the configured path. That is why the table has no folder case
// for this type.
TEST_F(DropFileTest, APcBoard14FileThatCannotBeOpenedIsARunTimeError) {
    fs::create_directories(directory / "PCBOARD.SYS");
    Configure(kBbsPcb14, "PCBOARD.SYS");
    try {
        ReadDropFile("1");
        FAIL() << "the program went on";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.Code(), kAccessDenied);
        EXPECT_EQ(error.FileName(), "PCBOARD.SYS");
    }
}

TEST_F(DropFileTest, FieldsGoIntoTheSession) {
    CopyFixture("doorsys/DOOR.SYS", "node3/DOOR.SYS");
    Configure(kBbsGap, (directory / "node3" / "DOOR.SYS").string());
    // The preset port 4 must be overwritten by the file's port 1, which shows that given fields
    // replace session values.
    Door().ComPort = 4;
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);
    const DoorSession& door = Door();
    EXPECT_EQ(door.FirstName, "Calamity");
    EXPECT_EQ(door.LastName, "Jane");
    EXPECT_EQ(door.TimeLeft, 45);
    EXPECT_EQ(door.BaudRate, 38400);
    EXPECT_EQ(door.ComPort, 1);
    EXPECT_EQ(door.SecurityLevel, 50);
    EXPECT_TRUE(door.AnsiMode);
    EXPECT_FALSE(door.LocalMode);
    EXPECT_EQ(door.NodeNumber, 0);
}

// 9 minutes old reads with no warning, while 25 minutes logs a stale-dropfile warning and shows it
// on screen. The extra 20 seconds keep each age clearly inside its whole minute.
TEST_F(DropFileTest, AnOldDropFileIsReadWithAWarning) {
    const std::pair<int, const char*> cases[] = {
        {9, nullptr},
        {25, "node3/DOOR.SYS was written 25 minutes before the door started: it may be an earlier caller's"},
    };
    for (const auto& [minutesOld, warning] : cases) {
        SCOPED_TRACE(minutesOld);
        fs::remove(directory / "DH3.LOG");
        Console().Screen.ClearScreen();
        CopyFixture("doorsys/DOOR.SYS", "node3/DOOR.SYS");
        // Written that long before the door's clock says it is now.
        const std::time_t written = clock.EpochSeconds() - minutesOld * 60 - 20;
        const timespec times[2] = {{written, 0}, {written, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (directory / "node3" / "DOOR.SYS").c_str(), times, 0), 0);
        // The configured name is lower case while the file on disk is upper case, so this also
        // goes through the case-insensitive lookup. The warning names the file as written on disk.
        Configure(kBbsGap, "node3/door.sys");
        Door().VisitNode = 3;
        ASSERT_EQ(ReadEndsProgram(), std::nullopt);
        EXPECT_EQ(Door().FirstName, "Calamity");  // played on
        if (warning == nullptr) {
            EXPECT_EQ(ReadFile("DH3.LOG"), "");
            EXPECT_EQ(Row(1), "");
        } else {
            EXPECT_EQ(ReadFile("DH3.LOG"),
                      "2026-03-05 10:00:00 node=3 warning reason=stale-dropfile detail=\"" +
                          std::string(warning) + "\"\n");
            // The screen line is "Warning: " plus the first 71 characters of the message, 9 + 71 =
            // 80 characters in all.
            EXPECT_EQ(Row(1), "Warning: " + std::string(warning).substr(0, 71));
        }
    }
}

TEST_F(DropFileTest, TheNameMayDifferInCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"node1/door.sys", "node1/DOOR.SYS"},
        {"node1/DOOR.SYS", "node1/door.sys"},
        {"node1/Door.Sys", "node1/DOOR.SYS"},
        {"DOOR.SYS", "door.sys"},  // in the current directory
    };
    // FindDropFile must return the name as it is written on disk, whatever case was configured.
    for (const auto& [written, configured] : cases) {
        SCOPED_TRACE(std::string(written) + " as " + configured);
        fs::remove_all(directory / "node1");
        fs::remove(directory / "DOOR.SYS");
        CopyFixture("doorsys/DOOR.SYS", written);
        Configure(kBbsGap, configured);
        Door().FirstName.clear();
        ASSERT_EQ(ReadEndsProgram(), std::nullopt);
        EXPECT_EQ(Door().FirstName, "Calamity");
        EXPECT_EQ(FindDropFile(configured), written);
    }
    // Only the file's name may differ, not its folder's.
    CopyFixture("doorsys/DOOR.SYS", "node1/DOOR.SYS");
    // No NODE1 folder exists, so no match is found and the configured path comes back unchanged.
    EXPECT_EQ(FindDropFile("NODE1/DOOR.SYS"), "NODE1/DOOR.SYS");
}

TEST_F(DropFileTest, AFileWithTheExactNameComesFirst) {
    CopyFixture("doorsys/DOOR.SYS", "door.sys");
    // Two files now differ only in case. An exact match wins. Otherwise the first in byte order
    // wins, and upper-case letters sort before lower-case ones.
    WriteFile("DOOR.SYS", "COM2:\r\n2400\r\n");
    EXPECT_EQ(FindDropFile("door.sys"), "door.sys");
    EXPECT_EQ(FindDropFile("DOOR.SYS"), "DOOR.SYS");
    EXPECT_EQ(FindDropFile("Door.sys"), "DOOR.SYS");  // of two that differ in case, the first in byte order
}

TEST_F(DropFileTest, FieldsAFormatDoesNotGiveKeepTheirValues) {
    CopyFixture("pcb12/PCBOARD.SYS", "PCBOARD.SYS");
    Configure(kBbsPcb12, "PCBOARD.SYS");
    // ReadPcBoard12 gives no port, so the preset 3 must survive the read.
    Door().ComPort = 3;
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);
    EXPECT_EQ(Door().ComPort, 3);
    EXPECT_EQ(Door().FirstName, "JOHN");  // proper-cased later, by the door's start-up
    EXPECT_EQ(Door().TimeLeft, 45);
}

TEST_F(DropFileTest, DorinfoTakesTheNodeFromTheCommandLine) {
    // Both DORINFO types take the node from the first command-line argument, here "2".
    for (int type : {kBbsDorinfo, kBbsDorinfoAlternate}) {
        CopyFixture("dorinfo/DORINFO2.DEF", "DORINFO2.DEF");
        Configure(type, "DORINFO2.DEF");
        ASSERT_EQ(ReadEndsProgram("2"), std::nullopt);
        EXPECT_EQ(Door().NodeNumber, 2);
        EXPECT_EQ(Door().FirstName, "John");
        EXPECT_EQ(Door().BaudRate, 19200);
        EXPECT_EQ(Door().ComPort, 2);
    }
}

// ReadPcBoard14 writes three lines on the local screen. The time left is 45 allowed minus -15
// used, which is 60.
TEST_F(DropFileTest, PcBoard14ShowsWhatItReadOnTheLocalScreen) {
    CopyFixture("pcb14/PCBOARD.SYS", "PCBOARD.SYS");
    Configure(kBbsPcb14, "PCBOARD.SYS");
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);
    EXPECT_EQ(Row(1), "Port:1 - 1");
    EXPECT_EQ(Row(2), "Baud:1440 - 14400 Err:0");
    EXPECT_EQ(Row(3), "Max Time:45");
    EXPECT_EQ(Door().TimeLeft, 60);
}

// With no type configured, nothing is opened, so a missing file causes no exit, no message and no
// field changes.
TEST_F(DropFileTest, WithoutAType) {
    Door().BbsFile = "missing.def";
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);  // nothing is looked for
    EXPECT_EQ(Door().FirstName, "");
    EXPECT_EQ(Door().TimeLeft, 0);
    EXPECT_EQ(Row(1), "");
}

TEST_F(DropFileTest, GtLooksInGtPathFirst) {
    clock.SetNow(LocalTime{2026, 5, 3, 0, 14, 50, 0, 0});
    // The GTPATH copy is named in lower case while the configured file is OTHER.BBS. The GTPATH
    // folder is searched first, and its name lookup ignores case.
    CopyFixture("gt/GTUSER.BBS", "gt/gtuser.bbs");  // 45 minutes from 14:30
    WriteFile("OTHER.BBS", "Z BELLE STARR X 9600,N TTY 05-03-26 90 0 14:30\r\n");
    Configure(kBbsGt, "OTHER.BBS");
    Door().ComPort = 2;

    ::setenv("GTPATH", (directory / "gt").c_str(), 1);
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);
    EXPECT_EQ(Door().FirstName, "JOHN");
    EXPECT_EQ(Door().TimeLeft, 25);
    EXPECT_EQ(Door().SecurityLevel, 100);
    EXPECT_EQ(Door().ComPort, 2);  // GT-Power's line does not name the port

    // Without the file there, or without GTPATH, the configured path is read.
    ::setenv("GTPATH", (directory / "nowhere").c_str(), 1);
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);
    EXPECT_EQ(Door().FirstName, "BELLE");
    // The configured file allows 90 minutes from 14:30, and the clock says 14:50, so 90 - 20 = 70.
    EXPECT_EQ(Door().TimeLeft, 70);
    ::unsetenv("GTPATH");
    // FirstName is cleared so that a match proves the file was read again without GTPATH, not just
    // left from the previous read.
    Door().FirstName.clear();
    ASSERT_EQ(ReadEndsProgram(), std::nullopt);
    EXPECT_EQ(Door().FirstName, "BELLE");
}

// A BBS's file whose name holds NUL and other control bytes, as each format places the name.
struct ControlBytesCase {
    int type;
    const char* fixture;
    // Each pair is applied once, at the first place the text occurs, so the found text must be
    // unique enough to hit the name field.
    std::vector<std::pair<std::string, std::string>> patches;  // the fixture's text and what replaces it
    const char* firstName;
    const char* lastName;
};

const std::string kNul(1, '\0');

// Every control byte in a name, NUL and 0x7F included, must come out as ".". The expected names
// show how each format splits first and last name.
std::vector<ControlBytesCase> ControlBytesCases() {
    const std::string dusty = "Dus" + kNul +
                              "ty Tr\x01"
                              "ails";
    return {
        {kBbsDorinfo,
         "dorinfo/DORINFO2.DEF",
         {{"\r\nJOHN\r\nPARLIN\r\n", "\r\nDus" + kNul +
                                         "ty\r\nTr\x01"
                                         "ails\r\n"}},
         "Dus.ty",
         "Tr.ails"},
        {kBbsWwiv, "wwiv/CHAIN.TXT", {{"Jeffrey Lebowski", dusty}}, "Dus.ty", "Tr.ails"},
        {kBbsPhoenix, "phoenix/INFO.BBS", {{"John Smith", dusty}}, "Dus.ty", "Tr.ails"},
        {kBbsWildcat, "wildcat/CALLINFO.BBS", {{"Calamity Jane", dusty}}, "Dus.ty", "Tr.ails"},
        {kBbsGap, "doorsys/DOOR.SYS", {{"Calamity Jane", dusty}}, "Dus.ty", "Tr.ails"},
        {kBbsSpitfire, "spitfire/SFDOORS.DAT", {{"Calamity Jane", dusty}}, "Dus.ty", "Tr.ails"},
        {kBbsGt, "gt/GTUSER.BBS", {{"JOHN SMITH", "JO" + kNul + "N SM\x1bTH"}}, "JO.N", "SM.TH"},
        // In PCBoard 12's name a NUL ends the first name, so other control bytes stand in for it.
        {kBbsPcb12, "pcb12/PCBOARD.SYS", {{"JOHN SMITH", "JO\x01N SM\x7fTH"}}, "JO.N", "SM.TH"},
        {kBbsPcb14,
         "pcb14/PCBOARD.SYS",
         {{kNul + "JOHN ", kNul + "JO" + kNul + "N "}, {"JOHN SMITH", "JOHN SM\x1bTH"}},
         "JO.N",
         "SM.TH"},
        {kBbsDoor32,
         "door32/DOOR32.SYS",
         {{"Jane Canary", dusty + " Hick\x7fok"}},
         "Dus.ty",
         "Tr.ails Hick.ok"},
    };
}

// The clock is set because the GT reader computes time left from it, even though only the names
// are checked here.
TEST_F(DropFileTest, ControlBytesInTheNameBecomeDotsInEveryFormat) {
    clock.SetNow(LocalTime{2026, 5, 3, 0, 14, 50, 0, 0});
    for (const ControlBytesCase& c : ControlBytesCases()) {
        SCOPED_TRACE(c.fixture);
        std::string text = testing::DropFileFixture(c.fixture);
        for (const auto& [found, replacement] : c.patches) {
            const std::size_t at = text.find(found);
            // A patch that does not match would leave the name unchanged, so a miss stops this
            // case here.
            ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(found);
            text.replace(at, found.size(), replacement);
        }
        WriteFile("DROP.FIL", text);
        Configure(c.type, "DROP.FIL");
        ASSERT_EQ(ReadEndsProgram(), std::nullopt);
        EXPECT_EQ(Door().FirstName, c.firstName);
        EXPECT_EQ(Door().LastName, c.lastName);
    }
}

// DoorInit reads the config, then the DORINFO file. MAXTIME 30 caps the file's 45 minutes to 30.
// The upper-case names are proper-cased. Node 1 comes from the argument, COM2 gives port 2, and
// rate 2400 means a remote call.
TEST_F(DropFileTest, StartUpCutsTheTimeToMaxTimeAndProperCasesTheNames) {
    WriteFile("DH31.CFG", "BBSTYPE RA\r\nBBSFILE DORINFO1.DEF\r\nMAXTIME 30\r\n");
    WriteFile("DORINFO1.DEF",
              "BBS\r\nSYSOP\r\nNAME\r\nCOM2\r\n2400 BAUD\r\n0\r\nBILLY\r\nTHE KID\r\nLINCOLN\r\n1\r\n10\r\n "
              "45 \r\n");
    DoorInit("DH31.CFG", {"1"});
    EXPECT_EQ(Door().TimeLeft, 30);
    EXPECT_EQ(Door().FirstName, "Billy");
    EXPECT_EQ(Door().LastName, "The Kid");
    EXPECT_EQ(Door().NodeNumber, 1);
    EXPECT_EQ(Door().ComPort, 2);
    EXPECT_FALSE(Door().LocalMode);
}

}  // namespace
}  // namespace dh3
