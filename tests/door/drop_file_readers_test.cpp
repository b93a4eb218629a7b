/*
 * Checks each drop-file reader as a pure function from file text to DropFileFields. A reader may
 * also take a node argument, a file name for errors, or the current time. The kFixtures table
 * drives three sweeps over real files: read as written, read with CR removed, and read from an
 * empty string. The two binary pcb fixtures sit out the last two sweeps. The tests after that
 * build small files with TextFile and probe one parsing rule at a time: rate text, rounding,
 * clamping, word splitting, flags and errors.
 */
#include "door/drop_file_readers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>

#include "platform/run_time_error.h"
#include "tests/door/drop_file_fixture.h"

namespace dh3 {
namespace {

// Loads a fixture's bytes through the shared helper, so the readers get exactly what is stored on
// disk.
std::string Fixture(const std::string& relative) {
    return testing::DropFileFixture(relative);
}

// Removes every CR so a CR LF file becomes an LF-only file. This is only meaningful for text
// formats.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A text file of the given lines with CR LF line ends.
std::string TextFile(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Compares all ten fields one by one, not the whole struct, so a failure names the field.
// SCOPED_TRACE adds the fixture name to each failure inside this call.
void ExpectFields(const DropFileFields& actual, const DropFileFields& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.FirstName, expected.FirstName);
    EXPECT_EQ(actual.LastName, expected.LastName);
    EXPECT_EQ(actual.TimeLeft, expected.TimeLeft);
    EXPECT_EQ(actual.BaudRate, expected.BaudRate);
    EXPECT_EQ(actual.SecurityLevel, expected.SecurityLevel);
    EXPECT_EQ(actual.ComPort, expected.ComPort);
    EXPECT_EQ(actual.AnsiMode, expected.AnsiMode);
    EXPECT_EQ(actual.LocalMode, expected.LocalMode);
    EXPECT_EQ(actual.NodeNumber, expected.NodeNumber);
    EXPECT_EQ(actual.LocalLines, expected.LocalLines);
}

// The GT rows below depend on this clock time of 14:50. The fixture's logon at 14:30 with 45
// minutes allowed gives 45 - 20 = 25.
const LocalTime kTenToThree{2026, 5, 3, 0, 14, 50, 0, 0};

// Ties one fixture file to the reader call that parses it and to the fields that file should give.
struct FixtureCase {
    const char* file;
    // A std::function, so that readers taking extra arguments can be wrapped in lambdas that fix
    // those arguments.
    std::function<DropFileFields(std::string_view)> read;
    DropFileFields expected;
};

// What the files the BBSes wrote say, worked out line by line from each format. Each row gives
// FirstName, LastName, TimeLeft, BaudRate, SecurityLevel, ComPort, AnsiMode, LocalMode, NodeNumber,
// LocalLines; nullopt where the format leaves the session's value alone.
constexpr auto kKeep = std::nullopt;
// Each entry is used by all three sweep tests below. The pcb entries are skipped by name prefix in
// the text-only sweeps, so a new binary format needs a "pcb" prefix or its own skip.
const FixtureCase kFixtures[] = {
    {"dorinfo/DORINFO2.DEF",
     [](std::string_view text) { return ReadDorinfo(text, "2"); },
     {"John", "Parlin", 45, 19200, 100, 2, true, false, 2, {}}},
    // 2723 seconds are 45.4 minutes.
    {"wwiv/CHAIN.TXT", ReadChainTxt, {"Jeffrey", "Lebowski", 45, 38400, 30, 1, true, false, kKeep, {}}},
    {"phoenix/INFO.BBS", ReadInfoBbs, {"John", "Smith", 45, 2400, 20, 1, true, false, kKeep, {}}},
    // Rate code 6 is not in the table, so the rate is 0; line 28 still says the caller is remote.
    {"wildcat/CALLINFO.BBS", ReadCallInfo, {"Calamity", "Jane", 45, 0, 50, 1, true, false, kKeep, {}}},
    {"doorsys/DOOR.SYS", ReadDoorSys, {"Calamity", "Jane", 45, 38400, 50, 1, true, false, kKeep, {}}},
    {"spitfire/SFDOORS.DAT",
     [](std::string_view text) { return ReadSfDoors(text, "SFDOORS.DAT"); },
     {"Calamity", "Jane", 45, 38400, 50, 1, true, false, kKeep, {}}},
    // "D" is code 68; logged on at 14:30 with 45 minutes, read at 14:50.
    {"gt/GTUSER.BBS",
     [](std::string_view text) { return ReadGtUser(text, kTenToThree); },
     {"JOHN", "SMITH", 25, 2400, 100, kKeep, true, kKeep, kKeep, {}}},
    // Logon 52200 s, 3600 s allowed, now 53100 s: (3600 - 53100 + 52200) / 60 = 45.
    {"pcb12/PCBOARD.SYS",
     [](std::string_view bytes) { return ReadPcBoard12(bytes, "PCBOARD.SYS"); },
     {"JOHN", "SMITH", 45, 2400, 0, kKeep, true, false, kKeep, {}}},
    // 45 minutes allowed, -15 used.
    {"pcb14/PCBOARD.SYS",
     [](std::string_view bytes) { return ReadPcBoard14(bytes, "PCBOARD.SYS"); },
     {"JOHN",
      "SMITH",
      60,
      14400,
      50,
      1,
      true,
      kKeep,
      kKeep,
      {"Port:1 - 1", "Baud:1440 - 14400 Err:0", "Max Time:45"}}},
};

// Reads each fixture exactly as the BBS wrote it and compares all ten fields against its row.
TEST(DropFileReaders, FilesAsTheBbsesWriteThem) {
    for (const FixtureCase& fixture : kFixtures) {
        ExpectFields(fixture.read(Fixture(fixture.file)), fixture.expected, fixture.file);
    }
}

// The text readers must split lines on LF and treat CR as optional, so stripping CR must change no
// field.
TEST(DropFileReaders, TextFilesWithLineFeedsAloneReadTheSame) {
    for (const FixtureCase& fixture : kFixtures) {
        // The pcb files are binary records, where removing 0x0D bytes would corrupt fields rather
        // than line ends.
        if (std::string_view(fixture.file).starts_with("pcb")) continue;  // binary
        const std::string text = WithoutCarriageReturns(Fixture(fixture.file));
        // Guards the premise of the test, so that a fixture with a lone CR cannot pass without
        // being stripped.
        ASSERT_EQ(text.find('\r'), std::string::npos);
        ExpectFields(fixture.read(text), fixture.expected, std::string(fixture.file) + " with LF");
    }
}

// Every text reader must accept empty input without throwing and leave both names empty.
TEST(DropFileReaders, AnEmptyFileGivesEmptyNamesAndZeros) {
    for (const FixtureCase& fixture : kFixtures) {
        if (std::string_view(fixture.file).starts_with("pcb")) continue;
        SCOPED_TRACE(fixture.file);
        DropFileFields fields = fixture.read("");
        EXPECT_EQ(fields.FirstName, "");
        EXPECT_EQ(fields.LastName, "");
        // Empty input may give false or leave the value unset, but must never turn ANSI on.
        EXPECT_NE(fields.AnsiMode, std::optional<bool>(true));
    }
}

// DORINFO

std::string Dorinfo(const std::string& port, const std::string& rate, const std::string& minutes) {
    return TextFile(
        {"BBS", "SYSOP", "NAME", port, rate, "0", "BILLY", "THE KID", "LINCOLN, NM", "0", "5", minutes});
}

// The port number follows "COM", and text that is not a number gives port 0. The rate is the
// number before "BAUD", clamped to 65535. A rate of 0, or one that cannot be found, marks the call
// as local.
TEST(DorinfoReader, PortRateAndLocalCall) {
    struct Case {
        const char* port;
        const char* rate;
        std::uint8_t comPort;
        std::uint16_t baudRate;
        bool local;
    };
    const Case cases[] = {
        {"COM0", "0 BAUD", 0, 0, true},
        {"COM2", "2400 BAUD,N,8,1", 2, 2400, false},
        {"COM1", " 9600 BAUD", 1, 9600, false},
        {"COM1", "38400 baud", 1, 38400, false},         // "BAUD" is looked for in upper case
        {"COM1", "115200 BAUD,N,8,1", 1, 65535, false},  // faster than the field holds, but remote
        {"COM1", "LOCAL", 1, 0, true},
        {"COM1", "BAUD", 1, 0, true},
        {"COMX", "2400BAUD", 0, 240, false},  // the text ends two characters before BAUD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " / " + c.rate);
        // The node argument does not matter here, so "1" is passed throughout.
        DropFileFields fields = ReadDorinfo(Dorinfo(c.port, c.rate, "10"), "1");
        EXPECT_EQ(fields.ComPort, c.comPort);
        EXPECT_EQ(fields.BaudRate, c.baudRate);
        EXPECT_EQ(fields.LocalMode, c.local);
    }
}

// The minutes line is trimmed before it is read, so " 45 " gives 45. The upper-case names come
// back proper-cased.
TEST(DorinfoReader, MinutesNamesGraphicsAndNode) {
    DropFileFields fields = ReadDorinfo(Dorinfo("COM1", "2400 BAUD", " 45 "), "3");
    EXPECT_EQ(fields.TimeLeft, 45);
    EXPECT_EQ(fields.FirstName, "Billy");
    EXPECT_EQ(fields.LastName, "The Kid");
    EXPECT_EQ(fields.AnsiMode, false);  // line 10 holds 0
    EXPECT_EQ(fields.SecurityLevel, 5);
    EXPECT_EQ(fields.NodeNumber, 3);
    // Trailing text after the number makes the whole minutes value 0, unlike the Spitfire reader,
    // which reads the leading number.
    EXPECT_EQ(ReadDorinfo(Dorinfo("COM1", "2400 BAUD", "45 minutes"), "1").TimeLeft, 0);
    // The node comes from the second argument. Text that is not a number gives 0, and so does 300,
    // which does not fit in a byte.
    EXPECT_EQ(ReadDorinfo(Dorinfo("COM1", "2400 BAUD", "45"), "/M").NodeNumber, 0);
    EXPECT_EQ(ReadDorinfo(Dorinfo("COM1", "2400 BAUD", "45"), "300").NodeNumber, 0);  // no byte
}

// A 40-character first name keeps 30 characters and is then proper-cased: the first letter stays
// capital and the other 29 become lower case.
TEST(DorinfoReader, NamesAreCutToThirtyCharacters) {
    std::string text =
        TextFile({"", "", "", "COM1", "2400 BAUD", "", std::string(40, 'A'), "B", "", "1", "1", "1"});
    EXPECT_EQ(ReadDorinfo(text, "1").FirstName, "A" + std::string(29, 'a'));
}

// WWIV

std::string ChainTxt(const std::string& ansi, const std::string& seconds, const std::string& rate) {
    return TextFile({"1", "KID", "Billy Bonney", "",  "21",    "M", "0.00", "05/02/26", "80", "25", "10",
                     "0", "0",   ansi,           "1", seconds, "",  "",     "",         rate, "2"});
}

// Minutes are seconds / 60, rounded to nearest with halves going away from zero, then clamped to
// int16. For example, 1770 / 60 = 29.5 gives 30, -90 / 60 = -1.5 gives -2, 1966020 / 60 is exactly
// 32767, and non-numeric text gives 0.
TEST(ChainTxtReader, SecondsBecomeRoundedMinutes) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {"1830.5", 31}, {"   1829.99", 30}, {"1770", 30},    {"1769", 29},      {"0.00", 0},
        {"lots", 0},    {"-90", -2},        {"1e30", 32767}, {"-1e30", -32768}, {"1966020", 32767}};
    for (const auto& [seconds, minutes] : cases) {
        EXPECT_EQ(ReadChainTxt(ChainTxt("1", seconds, "2400")).TimeLeft, minutes) << seconds;
    }
}

TEST(ChainTxtReader, KeyboardRateIsALocalCall) {
    DropFileFields local = ReadChainTxt(ChainTxt("1", "600", "KB"));
    EXPECT_EQ(local.BaudRate, 0);
    EXPECT_EQ(local.LocalMode, true);
    EXPECT_EQ(local.ComPort, 2);
    DropFileFields remote = ReadChainTxt(ChainTxt("1", "600", "14400"));
    EXPECT_EQ(remote.BaudRate, 14400);
    EXPECT_EQ(remote.LocalMode, false);
}

// Only "0" and an empty line give false. Any other text, even "yes", turns ANSI on.
TEST(ChainTxtReader, AnsiLine) {
    EXPECT_EQ(ReadChainTxt(ChainTxt("0", "60", "2400")).AnsiMode, false);
    EXPECT_EQ(ReadChainTxt(ChainTxt("1", "60", "2400")).AnsiMode, true);
    EXPECT_EQ(ReadChainTxt(ChainTxt("yes", "60", "2400")).AnsiMode, true);
    EXPECT_EQ(ReadChainTxt(ChainTxt("", "60", "2400")).AnsiMode, false);
}

// Phoenix

TEST(InfoBbsReader, FlagsAndANameWithoutABlank) {
    DropFileFields fields =
        ReadInfoBbs(TextFile({"CHEROKEE", "9600", "2", "30", "true", "0", "20", "False"}));
    EXPECT_EQ(fields.FirstName, "Cherokee");
    EXPECT_EQ(fields.LastName, "");
    EXPECT_EQ(fields.LocalMode, true);  // any case
    EXPECT_EQ(fields.AnsiMode, false);
    EXPECT_EQ(fields.TimeLeft, 20);
    DropFileFields three =
        ReadInfoBbs(TextFile({"billy the kid", "9600", "2", "30", "TRUE ", "0", "20", "TRUE"}));
    EXPECT_EQ(three.FirstName, "Billy");
    EXPECT_EQ(three.LastName, "The Kid");
    EXPECT_EQ(three.LocalMode, false);  // "TRUE " is not "TRUE"
}

// Wildcat

TEST(CallInfoReader, RateCodes) {
    // Only the first character of the code line is looked up, so "56" reads like "5". A code
    // outside 0 to 5, or an empty line, gives rate 0.
    const std::pair<const char*, std::uint16_t> cases[] = {{"0", 2400},   {"1", 300},   {"2", 1200},
                                                           {"3", 9600},   {"4", 19200}, {"5", 38400},
                                                           {"56", 38400}, {"6", 0},     {"", 0}};
    for (const auto& [code, rate] : cases) {
        std::string text = TextFile({"Belle Starr", code});
        EXPECT_EQ(ReadCallInfo(text).BaudRate, rate) << code;
    }
}

TEST(CallInfoReader, LocalLineAndPort) {
    std::string text;
    for (int line = 1; line <= 29; ++line) {
        text += line == 28 ? "local" : line == 29 ? "COM3" : line == 6 ? "mono" : "x";
        text += "\n";
    }
    DropFileFields fields = ReadCallInfo(text);
    EXPECT_EQ(fields.LocalMode, true);
    EXPECT_EQ(fields.ComPort, 3);
    EXPECT_EQ(fields.AnsiMode, false);
}

// DOOR.SYS

TEST(DoorSysReader, NameWordsGraphicsAndLocalRate) {
    std::string text = TextFile({"COM0:", "0", "8", "1", "0",  "Y", "Y", "Y", "Y",  "  Mary  Ann Smith",
                                 "",      "",  "",  "",  "10", "",  "",  "",  "25", "NG"});
    DropFileFields fields = ReadDoorSys(text);
    EXPECT_EQ(fields.ComPort, 0);
    EXPECT_EQ(fields.LocalMode, true);
    EXPECT_EQ(fields.FirstName, "Mary");
    EXPECT_EQ(fields.LastName, "Ann");  // the second word; the third is not read
    EXPECT_EQ(fields.AnsiMode, false);
    EXPECT_EQ(fields.TimeLeft, 25);
}

// Spitfire

std::string SfDoors(const std::string& port, const std::string& minutes, const std::string& level) {
    return TextFile({"7", "  Sam   Bass ", "PW", "Sam", "0", port, minutes, "0", "", "FALSE", level});
}

TEST(SfDoorsReader, IntegerLinesAreReadLikeTextNumbers) {
    // Integer lines skip leading blanks and tabs and stop at the first character that is not a
    // digit, so "30 minutes" gives 30 and "\t10" gives 10.
    DropFileFields fields = ReadSfDoors(SfDoors(" 2", "30 minutes", "\t10"), "SFDOORS.DAT");
    EXPECT_EQ(fields.ComPort, 2);
    EXPECT_EQ(fields.TimeLeft, 30);
    EXPECT_EQ(fields.SecurityLevel, 10);
    EXPECT_EQ(fields.FirstName, "Sam");
    EXPECT_EQ(fields.LastName, "Bass");  // the rest of the line, trimmed
    EXPECT_EQ(fields.LocalMode, true);
    EXPECT_EQ(fields.AnsiMode, false);
    // Empty integer lines give 0 rather than an error.
    EXPECT_EQ(ReadSfDoors(SfDoors("", "", ""), "SFDOORS.DAT").TimeLeft, 0);
}

TEST(SfDoorsReader, TextThatIsNoIntegerStopsTheProgram) {
    // Text that starts with a non-digit, or that has a decimal point, raises
    // kInvalidNumericFormat. Values past the field's range raise kRangeCheckError: 40000 minutes
    // is too large for int16, and port 256 is too large for a byte.
    const std::tuple<const char*, const char*, const char*, int> cases[] = {
        {"COM1", "30", "10", kInvalidNumericFormat}, {"1", "30.5", "10", kInvalidNumericFormat},
        {"1", "30", "ten", kInvalidNumericFormat},   {"1", "40000", "10", kRangeCheckError},
        {"256", "30", "10", kRangeCheckError},
    };
    for (const auto& [port, minutes, level, code] : cases) {
        try {
            // The path passed here, not a fixed name, must come back in the error, which the catch
            // block checks.
            ReadSfDoors(SfDoors(port, minutes, level), "/bbs/SFDOORS.DAT");
            ADD_FAILURE() << "read " << port << " " << minutes << " " << level;
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Code(), code);
            EXPECT_EQ(error.FileName(), "/bbs/SFDOORS.DAT");
        }
    }
}

// GT-Power

TEST(GtUserReader, WordsOfTheLine) {
    struct Case {
        const char* line;
        std::int16_t level;
        const char* first;
        const char* last;
        std::uint16_t rate;
        bool ansi;
    };
    // One space-separated line. The first word is the security code. When nine words are given
    // there is no last name. The rate stops at ",". When a rate has a bad character, BaudRate
    // holds that character's 1-based position, so "24x0" gives 3 and an empty rate gives 1. ANSI
    // is on only for upper-case "ANSI".
    const Case cases[] = {
        {"Z CHEROKEE X 9600,N ANSI 05-03-26 45 0 14:30", 78, "CHEROKEE", "", 9600, true},
        {"D JOHN SMITH A 2400,2400 TTY 05-03-26 45 0 14:30", 100, "JOHN", "SMITH", 2400, false},
        {"D JOHN SMITH A 2400 ansi 05-03-26 45 0 14:30", 100, "JOHN", "SMITH", 2400, false},   // no ","
        {"D JOHN SMITH A 24x0,2400 ANSI 05-03-26 45 0 14:30", 100, "JOHN", "SMITH", 3, true},  // bad at 3
        {"D  JOHN   SMITH A 57600,N ANSI 05-03-26 45 0 14:30", 100, "JOHN", "SMITH", 57600, true},
        {"", 0, "", "", 1, false},  // an empty rate fails at its first position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The GT line never sets the port or the local flag, which the last two checks confirm.
        DropFileFields fields = ReadGtUser(std::string(c.line) + "\r\n", kTenToThree);
        EXPECT_EQ(fields.SecurityLevel, c.level);
        EXPECT_EQ(fields.FirstName, c.first);
        EXPECT_EQ(fields.LastName, c.last);
        EXPECT_EQ(fields.BaudRate, c.rate);
        EXPECT_EQ(fields.AnsiMode, c.ansi);
        EXPECT_FALSE(fields.ComPort.has_value());
        EXPECT_FALSE(fields.LocalMode.has_value());
    }
}

TEST(GtUserReader, TimeLeftFromTheLogonTime) {
    struct Case {
        const char* allowed;
        const char* logon;
        int hour;
        int minute;
        std::int16_t left;
    };
    // Time left is allowed - (now - logon) in minutes. Hour 0 counts as 24, and a now earlier than
    // the logon gains 1440. For example, logon 00:05 is 1445; at 01:00, now is 60, which becomes
    // 1500, so 60 - 55 = 5. Logon 23:50 at 23:40 gives 60 - (2860 - 1430) = -1370. An allowed
    // value of "x" reads as 0, giving 0 - 10 = -10.
    const Case cases[] = {
        {"60", "09:30", 10, 15, 15},
        {"60", "9:30", 10, 15, 15},
        {"60", "09:30", 0, 10, -820},  // hour 0 counts as 24: 1450 - 570 minutes
        {"60", "23:50", 0, 10, 40},
        // Logged on in the hour after midnight: that hour counts as 24 on both sides.
        {"60", "00:05", 0, 10, 55},
        {"60", "00:05", 1, 0, 5},
        {"60", "23:50", 23, 40, -1370},  // before the logon: the next day
        {"60", "09:30", 9, 30, 60},
        {"x", "09:30", 9, 40, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.logon) + " at " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        std::string line =
            std::string("A BAT MASTERSON X 2400,N ANSI 05-03-26 ") + c.allowed + " 0 " + c.logon;
        LocalTime now{2026, 5, 3, 0, c.hour, c.minute, 0, 0};
        EXPECT_EQ(ReadGtUser(line, now).TimeLeft, c.left);
        // The same times must hold when there is no last name, so the minutes and logon are found
        // from the end of the line, not at fixed word positions.
        std::string nineWords = std::string("A BAT X 2400,N ANSI 05-03-26 ") + c.allowed + " 0 " + c.logon;
        EXPECT_EQ(ReadGtUser(nineWords, now).TimeLeft, c.left);
    }
}

}  // namespace
}  // namespace dh3
