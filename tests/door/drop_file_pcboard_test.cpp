/*
 * Checks the PCBoard 12 and 14 readers by patching one field of a fixture file at a fixed byte
 * offset and comparing the DropFileFields that come back. Each test loads the fixture fresh
 * through Fixture, overwrites bytes with Patched, and reads with the path /bbs/PCBOARD.SYS.
 * RunTimeErrorCodeOf expects that same path on any RunTimeError. Range and short-file failures are
 * checked by their error code, not by a message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "door/drop_file_readers.h"
#include "platform/run_time_error.h"
#include "tests/door/drop_file_fixture.h"

namespace dh3 {
namespace {

// A thin wrapper so the tests read the fixture by a short name.
std::string Fixture(const std::string& relative) {
    return testing::DropFileFixture(relative);
}

// The fixture with bytes replaced from an offset (counted from 0).
std::string Patched(std::string bytes, std::size_t offset, std::string_view replacement) {
    // The count equals the replacement's length, so while the offset plus that length stays inside
    // the file, its size does not change.
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
}

// Returns 0 when the read does not throw, so a test expecting an error code fails instead of
// passing.
int RunTimeErrorCodeOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.FileName(), "/bbs/PCBOARD.SYS");
        return error.Code();
    }
    return 0;
}

// PCBoard 12

const std::string kPcb12 = "pcb12/PCBOARD.SYS";

// A fixed path, so every RunTimeError can be checked for the file it names.
DropFileFields ReadPcb12(const std::string& bytes) {
    return ReadPcBoard12(bytes, "/bbs/PCBOARD.SYS");
}

// The two-character flag at offset 56: "-1" and " 1" turn graphics on, " 0" and "-0" leave it off.
TEST(PcBoard12Reader, GraphicsFlagIsMinusOneForOn) {
    const std::pair<const char*, bool> cases[] = {{"-1", true}, {" 0", false}, {"-0", false}, {" 1", true}};
    for (const auto& [flag, ansi] : cases) {
        EXPECT_EQ(ReadPcb12(Patched(Fixture(kPcb12), 56, flag)).AnsiMode, ansi) << flag;
    }
}

TEST(PcBoard12Reader, RateCodes) {
    struct Case {
        char code;
        std::uint16_t rate;
        bool local;
    };
    // The byte at offset 10: '1', '2', '4' and '9' give their rates. Only an upper-case 'L' means
    // local. Any other code, '3' and 'l' included, gives 300 and not local. No case sets a COM
    // port.
    const Case cases[] = {{'1', 1200, false}, {'2', 2400, false}, {'4', 4800, false}, {'9', 9600, false},
                          {'L', 300, true},   {'3', 300, false},  {'l', 300, false}};
    for (const Case& c : cases) {
        DropFileFields fields = ReadPcb12(Patched(Fixture(kPcb12), 10, std::string(1, c.code)));
        EXPECT_EQ(fields.BaudRate, c.rate) << c.code;
        EXPECT_EQ(fields.LocalMode, c.local) << c.code;
        EXPECT_FALSE(fields.ComPort.has_value());
    }
}

TEST(PcBoard12Reader, NameField) {
    // The first word is the first name. The rest is joined with its inner blanks removed, a NUL
    // splits like a blank, and 25 characters without a blank are all first name.
    const std::tuple<std::string, const char*, const char*> cases[] = {
        {std::string("MARY ANN SMITH", 14), "MARY", "ANNSMITH"},  // blanks inside are dropped
        {std::string("CHER\0SMITH", 10), "CHER", "SMITH"},
        {std::string(25, 'W'), "WWWWWWWWWWWWWWWWWWWWWWWWW", ""},
    };
    for (const auto& [name, first, last] : cases) {
        // Padding to 25 bytes makes the patch cover the whole field, so nothing of the fixture's
        // name is left behind.
        std::string field = name + std::string(25 - name.size(), ' ');
        DropFileFields fields = ReadPcb12(Patched(Fixture(kPcb12), 14, field));
        EXPECT_EQ(fields.FirstName, first);
        EXPECT_EQ(fields.LastName, last);
    }
}

TEST(PcBoard12Reader, TimeFromTheThreeBinarySingles) {
    // The seconds allowed at offset 76 replaced; logon 52200 and now 53100 stay.
    const std::pair<std::string, std::int16_t> cases[] = {
        {std::string("\x00\xe0\x62\x8c", 4), 46},   // 3630 s: (3630 - 900) / 60 = 45.5 rounds up
        {std::string("\x00\xa0\x0c\x90", 4), 255},  // 36000 s: 585 minutes, cut to 255
    };
    for (const auto& [allowed, minutes] : cases) {
        EXPECT_EQ(ReadPcb12(Patched(Fixture(kPcb12), 76, allowed)).TimeLeft, minutes);
    }
}

TEST(PcBoard12Reader, TimeOutOfRangeAndShortFilesStopTheProgram) {
    const std::string zeroAllowed = Patched(Fixture(kPcb12), 76, std::string(4, '\0'));  // -15 minutes
    EXPECT_EQ(RunTimeErrorCodeOf([&] { ReadPcb12(zeroAllowed); }), kRangeCheckError);
    const std::string tooMuch = Patched(Fixture(kPcb12), 76, std::string("\x00\x00\x00\x96", 4));  // 2^21 s
    EXPECT_EQ(RunTimeErrorCodeOf([&] { ReadPcb12(tooMuch); }), kRangeCheckError);
    // 127 bytes is one short of the 128-byte record, which the reader treats as a disk read error.
    EXPECT_EQ(RunTimeErrorCodeOf([&] { ReadPcb12(Fixture(kPcb12).substr(0, 127)); }), kDiskReadError);
}

// PCBoard 14

const std::string kPcb14 = "pcb14/PCBOARD.SYS";

DropFileFields ReadPcb14(const std::string& bytes) {
    return ReadPcBoard14(bytes, "/bbs/PCBOARD.SYS");
}

TEST(PcBoard14Reader, ConnectRateField) {
    struct Case {
        const char* field;  // positions 19-23
        std::uint16_t rate;
        std::uint8_t port;
        int error;
    };
    const Case cases[] = {
        {"14400", 14400, 1, 0},
        {"2400 ", 2400, 1, 0},  // fails at the "." put in for the blank, then reads
                                // four
        {"Local", 0, 0, 1},
        {" 120 ", 1200, 1, 0},
        {" 240 ", 2400, 1, 0},
        {"300  ", 0, 0, 4},  // fails at the blank before the "."
        {"9600x", 9600, 1, 0},
        {"96x00", 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DropFileFields fields = ReadPcb14(Patched(Fixture(kPcb14), 18, c.field));
        EXPECT_EQ(fields.BaudRate, c.rate);
        EXPECT_EQ(fields.ComPort, c.port);
        // LocalMode is set, to true, only when the rate comes out 0; otherwise it stays unset.
        EXPECT_EQ(fields.LocalMode, c.rate == 0 ? std::optional<bool>(true) : std::nullopt);
        // Three lines go to the local screen: the port, then the first four characters of the
        // field with the rate and the error position, then the time allowed.
        ASSERT_EQ(fields.LocalLines.size(), 3u);
        EXPECT_EQ(fields.LocalLines[0], "Port:1 - 1");
        EXPECT_EQ(fields.LocalLines[1], "Baud:" + std::string(c.field, 4) + " - " + std::to_string(c.rate) +
                                            " Err:" + std::to_string(c.error));
    }
}

TEST(PcBoard14Reader, GraphicsByte) {
    const std::pair<char, bool> cases[] = {
        {'Y', true}, {'N', false}, {'7', false}, {'y', false}, {' ', false}};
    for (const auto& [graphics, ansi] : cases) {
        EXPECT_EQ(ReadPcb14(Patched(Fixture(kPcb14), 11, std::string(1, graphics))).AnsiMode, ansi)
            << graphics;
    }
}

TEST(PcBoard14Reader, Names) {
    struct Case {
        const char* firstField;  // positions 26-40
        const char* fullName;    // positions 85-109
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"  JOHN         ", "SMITH JONES              ", "JOHN", "JONES"},
        {"CHER           ", "CHER                     ", "CHER", ""},  // the padding is the first blank
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const Case& c : cases) {
        // The first name comes from the trimmed first-name field at offset 25. The last name is
        // whatever follows the first blank of the full name at offset 84, or the whole field when
        // it has no blank.
        DropFileFields fields =
            ReadPcb14(Patched(Patched(Fixture(kPcb14), 25, c.firstField), 84, c.fullName));
        EXPECT_EQ(fields.FirstName, c.first);
        EXPECT_EQ(fields.LastName, c.last);
    }
}

TEST(PcBoard14Reader, TimeLeftIsAllowedLessUsed) {
    // Minutes allowed at offset 109, minutes used at offset 54, both little-endian.
    std::string bytes =
        Patched(Patched(Fixture(kPcb14), 109, std::string("\x1e\x00", 2)), 54, std::string(2, '\0'));
    DropFileFields fields = ReadPcb14(bytes);
    EXPECT_EQ(fields.TimeLeft, 30);
    EXPECT_EQ(fields.LocalLines[2], "Max Time:30");
    // Used is now 31 against 30 allowed, one minute overdrawn.
    std::string overdrawn = Patched(bytes, 54, std::string("\x1f\x00", 2));
    EXPECT_EQ(RunTimeErrorCodeOf([&] { ReadPcb14(overdrawn); }), kRangeCheckError);
}

TEST(PcBoard14Reader, OnlyTheFirst128BytesCount) {
    // Bytes after the record do not lengthen the full name or move the port.
    std::string longer = Fixture(kPcb14).substr(0, 128) + std::string(200, 'Q');
    // Bytes past the record are ignored, so the port is still read as 1.
    EXPECT_EQ(ReadPcb14(longer).ComPort, 1);
    // A short file reads what it has.
    DropFileFields shortFile = ReadPcb14(Fixture(kPcb14).substr(0, 60));
    EXPECT_EQ(shortFile.FirstName, "JOHN");
    EXPECT_EQ(shortFile.LastName, "");
    EXPECT_EQ(shortFile.ComPort, 0);
}

}  // namespace
}  // namespace dh3
