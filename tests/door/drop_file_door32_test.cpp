// DOOR32.SYS as today's BBS packages write it: the caller, and the line the caller is on.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "door/caller_line.h"
#include "door/door_session.h"
#include "door/drop_file.h"
#include "door/drop_file_readers.h"
#include "platform/run_time_error.h"
#include "tests/door/drop_file_fixture.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// The eleven lines, joined with the line end the BBS uses.
std::string Door32(const std::vector<std::string>& lines, const std::string& lineEnd = "\n") {
    // Every line, the last included, gets a line end, so eleven lines give eleven terminators;
    // {"2", "7"} with "\r\n" becomes "2\r\n7\r\n".
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

// One row per BBS writer: the file text, plus the values the session and the chosen line must hold
// after the door reads it.
struct Door32Case {
    // Shown by SCOPED_TRACE, so a failure names the row.
    const char* writer;
    const char* fileName;  // as the BBS names it; the configuration says DOOR32.SYS
    std::string text;
    // What the door makes of it.
    const char* firstName;
    const char* lastName;
    // The rows take this from the ninth line, not the eighth: Synchronet's "90", "120" expects
    // 120.
    int timeLeft;
    // The Linux row writes 115200 and expects 65535, so a rate above the sixteen-bit range comes
    // back as 65535.
    int baudRate;
    int node;
    bool ansi;
    // Only the sysop row, where the comm type, handle and rate are all 0, expects local mode; the
    // stdio row starts with the same "0", "0" but has a rate of 19200 and is not local.
    bool local;
    LineKind line;
    int socketOrPort;  // the socket's descriptor or the serial port; 0 where there is neither
};

// Built when a test asks for it: the fixture's folder is known only then.
std::vector<Door32Case> Door32Cases() {
    // The first line picks the line. With 2, a handle of 0 or more is a telnet socket on that
    // descriptor and -1 is standard I/O. With 1, the second line is the serial port. With 0,
    // standard I/O is used unless the rate is also 0, when the sysop is local.
    return {
        {"Synchronet for Windows (the fixture: CR LF, a telnet socket)", "DOOR32.SYS",
         testing::DropFileFixture("door32/DOOR32.SYS"), "Jane", "Canary", 45, 38400, 3, true, false,
         LineKind::kTelnetSocket, 1234},
        {"Synchronet for Linux, a native door", "DOOR32.SYS",
         Door32({"2", "7", "115200", "Synchronet BBS for Linux Version 3.21", "5", "Wild Bill Hickok",
                 "Wild Bill", "90", "120", "1", "2"}),
         "Wild", "Bill Hickok", 120, 65535, 2, true, false, LineKind::kTelnetSocket, 7},
        {"Mystic, lower-case file name", "door32.sys",
         Door32({"2", "12", "38400", "Mystic BBS v1.12 A48", "3", "Belle Starr", "Bandit Queen", "20", "60",
                 "1", "4"},
                "\r\n"),
         "Belle", "Starr", 60, 38400, 4, true, false, LineKind::kTelnetSocket, 12},
        {"ENiGMA½, the caller on standard input and output", "door32.sys",
         Door32({"2", "-1", "0", "ENiGMA-BBS", "1", "Annie Oakley", "Sure Shot", "30", "25", "1", "1"}),
         "Annie", "Oakley", 25, 0, 1, true, false, LineKind::kStdio, 0},
        {"a stdio door with a rate, no ANSI", "DOOR32.SYS",
         Door32({"0", "0", "19200", "Some BBS", "9", "Doc Holliday", "Doc", "10", "30", "0", "5"}), "Doc",
         "Holliday", 30, 19200, 5, false, false, LineKind::kStdio, 0},
        {"the sysop at the BBS's own keyboard", "DOOR32.SYS",
         Door32(
             {"0", "0", "0", "Mystic BBS v1.12 A48", "1", "Nedro Quillby", "Sysop", "255", "999", "1", "1"}),
         "Nedro", "Quillby", 999, 0, 1, true, true, LineKind::kLocal, 0},
        {"a serial port, COM2", "DOOR32.SYS",
         Door32({"1", "2", "2400", "WWIV 5.7", "1", "Bat Masterson", "Bat", "30", "15", "4", "1"}), "Bat",
         "Masterson", 15, 2400, 1, true, false, LineKind::kSerial, 2},
    };
}

// DoorTest supplies the scratch directory, the session, the console rows and WriteFile used below.
class Door32Test : public testing::DoorTest {};

TEST_F(Door32Test, FilesAsTheBbsPackagesWriteThemGiveTheCallerAndTheLine) {
    for (const Door32Case& c : Door32Cases()) {
        SCOPED_TRACE(c.writer);
        // Each row starts from a fresh session and screen so values from the row before cannot
        // satisfy this one.
        ResetDoorAndConsole();
        // The folder is emptied first, so only this row's file, under its own name, is present;
        // the Mystic row is written lower case while BbsFile stays upper case, and the read must
        // still succeed.
        std::filesystem::remove_all(directory / "node");
        std::filesystem::create_directories(directory / "node");
        WriteFile(std::string("node/") + c.fileName, c.text);
        Door().BbsType = kBbsDoor32;
        Door().BbsFile = "node/DOOR32.SYS";
        ReadDropFile("1");

        const DoorSession& door = Door();
        EXPECT_EQ(door.FirstName, c.firstName);
        EXPECT_EQ(door.LastName, c.lastName);
        EXPECT_EQ(door.TimeLeft, c.timeLeft);
        EXPECT_EQ(door.BaudRate, c.baudRate);
        EXPECT_EQ(door.NodeNumber, c.node);
        EXPECT_EQ(door.AnsiMode, c.ansi);
        EXPECT_EQ(door.LocalMode, c.local);
        // The line is derived from the session alone, after the read, as the door does it.
        const LineChoice line = ChooseCallerLine(door);
        EXPECT_EQ(line.Kind, c.line);
        // The descriptor is compared only for telnet rows; serial rows check both the chosen port
        // and the session's ComPort.
        if (c.line == LineKind::kTelnetSocket) {
            EXPECT_EQ(line.SocketFd, c.socketOrPort);
        }
        if (c.line == LineKind::kSerial) {
            EXPECT_EQ(line.Port, c.socketOrPort);
            EXPECT_EQ(door.ComPort, c.socketOrPort);
        }
    }
}

TEST_F(Door32Test, AMissingEmptyOrShortFileEndsTheVisitWithTheReason) {
    struct Case {
        const char* content;  // null: no file
        const char* reason;   // the line under the message; empty for none
    };
    // A missing file shows no second line, while an empty or short file shows the count it found
    // against the eleven required.
    const Case cases[] = {
        {nullptr, ""},
        {"", "(DOOR32.SYS has 11 lines; this one has 0)"},
        {"2\r\n7\r\n38400\r\n", "(DOOR32.SYS has 11 lines; this one has 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ResetDoorAndConsole();
        // Removing the previous case's file is what makes the null case a real missing file.
        std::filesystem::remove(directory / "DOOR32.SYS");
        if (c.content != nullptr) WriteFile("DOOR32.SYS", c.content);
        Door().BbsType = kBbsDoor32;
        Door().BbsFile = "DOOR32.SYS";
        // The read must end the program by throwing ProgramExit; returning normally fails the
        // case.
        try {
            ReadDropFile("1");
            ADD_FAILURE() << "the visit went on";
        } catch (const ProgramExit& exit) {
            // The exit code is 0 even though the visit ends on an error.
            EXPECT_EQ(exit.code, 0);
        }
        EXPECT_EQ(Row(1), "Error Accessing DOOR32.SYS!");
        EXPECT_EQ(Row(2), c.reason);
        // The visit is recorded as ended by the sysop.
        EXPECT_EQ(Door().Ending, EndReason::kSysop);
    }
}

TEST(Door32Reader, TheFirstWordOfTheRealNameIsTheFirstNameAndAllTheRestTheLastName) {
    struct Case {
        const char* realName;
        const char* firstName;
        const char* lastName;
    };
    const Case cases[] = {
        {"Wild Bill Hickok", "Wild", "Bill Hickok"},
        {"Wild Bill Cody", "Wild", "Bill Cody"},  // another caller, another player
        {"Jean Baptiste Pointe du Sable", "Jean", "Baptiste Pointe du Sable"},
        {"Belle Starr", "Belle", "Starr"},
        {"  Belle  Starr  ", "Belle", "Starr"},  // blanks around the words are no part of the names
        {"Doc  John Henry Holliday", "Doc", "John Henry Holliday"},
        {"Cher", "Cher", ""},
        {"", "", ""},
        // Each name is cut to the 30 characters the session keeps.
        {"Annie Mosey Oakley Butler of Darke County, Ohio", "Annie", "Mosey Oakley Butler of Darke C"},
    };
    // Only the sixth line, the real name, varies; the alias on the seventh never feeds the names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realName);
        DropFileFields fields =
            ReadDoor32Sys(Door32({"2", "5", "38400", "BBS", "1", c.realName, "Alias", "10", "30", "1", "1"}));
        EXPECT_EQ(fields.FirstName, c.firstName);
        EXPECT_EQ(fields.LastName, c.lastName);
    }
}

// Values past either end clamp to 32767 or -32768, and blanks around the number are ignored. A
// blank or non-numeric line gives 0, and "12.9" keeps only its leading digits, giving 12.
TEST(Door32Reader, MinutesAreKeptWithinTheSixteenBitField) {
    const std::pair<const char*, int> cases[] = {
        {"45", 45}, {" 45 ", 45},       {"32767", 32767}, {"99999", 32767}, {"99999999999999999999", 32767},
        {"-5", -5}, {"-40000", -32768}, {"", 0},          {"lots", 0},      {"12.9", 12},
    };
    for (const auto& [minutes, expected] : cases) {
        SCOPED_TRACE(minutes);
        DropFileFields fields =
            ReadDoor32Sys(Door32({"2", "5", "38400", "BBS", "1", "A B", "A", "10", minutes, "1", "1"}));
        EXPECT_EQ(fields.TimeLeft, expected);
    }
}

// Line ten: any number of 1 or more turns ANSI on, and 0, blank or non-numeric text leaves it off.
TEST(Door32Reader, EmulationOneAndUpIsAnsi) {
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"1", true}, {"2", true}, {"3", true},
                                                  {"4", true},  {"", false}, {"x", false}};
    for (const auto& [emulation, ansi] : cases) {
        SCOPED_TRACE(emulation);
        DropFileFields fields =
            ReadDoor32Sys(Door32({"2", "5", "38400", "BBS", "1", "A B", "A", "10", "30", emulation, "1"}));
        EXPECT_EQ(fields.AnsiMode, ansi);
    }
}

// Comm type 2 always gives a telnet connection. A handle of 0 or more, or exactly -1, is kept. Any
// other negative, a blank, text, or a number too big for an int becomes -1, and its trimmed text
// is kept in UnusableHandle.
TEST(Door32Reader, HandlesThatAreNoDescriptorMeanStandardInputAndOutput) {
    struct Case {
        const char* handle;
        int expected;
        std::optional<std::string> unusable;  // the text the door names when it cannot use it
    };
    const Case cases[] = {
        {"5", 5, std::nullopt}, {"-1", -1, std::nullopt}, {" -1 ", -1, std::nullopt},        {"-7", -1, "-7"},
        {"", -1, ""},           {"socket", -1, "socket"}, {" 9999999999", -1, "9999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        DropFileFields fields =
            ReadDoor32Sys(Door32({"2", c.handle, "38400", "BBS", "1", "A B", "A", "10", "30", "1", "1"}));
        ASSERT_TRUE(fields.Connection.has_value());
        EXPECT_EQ(fields.Connection->Comm, DropFileComm::kTelnet);
        EXPECT_EQ(fields.Connection->Handle, c.expected);
        EXPECT_EQ(fields.Connection->UnusableHandle, c.unusable);
    }
}

}  // namespace
}  // namespace dh3
