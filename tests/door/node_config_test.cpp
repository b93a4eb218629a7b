/*
 * Checks how a node's configuration text is parsed into a DoorSession, from the word and number
 * helpers up to ReadNodeConfig reading a real file. Most tests go through Parsed, which applies
 * text to a freshly built session, so any setting the text leaves alone shows the session's
 * default. Keywords match in any case, while most values are compared as written. A line that
 * starts with a blank or a semicolon is skipped, and a later line overrides an earlier one. The
 * fixture tests at the end run ReadNodeConfig against files, the screen and the log kept by
 * DoorTest.
 */
#include "door/node_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/door_session.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// Starts from a default-constructed session, so the result depends only on the given text.
DoorSession Parsed(std::string_view text) {
    DoorSession session;
    ApplyNodeConfig(text, session);
    return session;
}

// Leading blanks are skipped and exactly one blank after the word is consumed, which is why the
// rest keeps one leading blank.
TEST(NodeConfig, NextWordTakesOneWordAndItsBlank) {
    std::string line = "  BADGUY  Big  Bad";
    EXPECT_EQ(NextWord(line), "BADGUY");
    EXPECT_EQ(line, " Big  Bad");
    std::string tabbed = "a\tb c";
    EXPECT_EQ(NextWord(tabbed), "a\tb");  // a tab is part of a word
}

// ParseWordNumber takes only a word that is wholly a number: trailing letters give 0, and so does
// 99999, while a minus sign is kept.
TEST(NodeConfig, RestOfLineNumbers) {
    EXPECT_EQ(ParseSettingNumber("45"), 45);
    EXPECT_EQ(ParseSettingNumber("45 minutes"), 3);
    EXPECT_EQ(ParseSettingNumber(""), 1);
    EXPECT_EQ(ParseSettingNumber("  30  "), 30);
    EXPECT_EQ(ParseSettingNumber("-5"), -5);
    EXPECT_EQ(ParseSettingNumber("x"), 1);
    EXPECT_EQ(ParseWordNumber("2"), 2);
    EXPECT_EQ(ParseWordNumber("two"), 0);
    EXPECT_EQ(ParseWordNumber("2x"), 0);
    EXPECT_EQ(ParseWordNumber("-3"), -3);
    EXPECT_EQ(ParseWordNumber("99999"), 0);
}

// Empty text changes nothing, so each expectation here is a constructor default that later tests
// override.
TEST(NodeConfig, FreshSessionHoldsTheDefaults) {
    DoorSession session = Parsed("");
    EXPECT_EQ(session.ComPort, 1);
    EXPECT_EQ(session.BbsFile, "E:\\RA\\DORINFO1.DEF");
    EXPECT_EQ(session.MaxTime, 60);
    EXPECT_EQ(session.BadGuy, "Scarrow");
    EXPECT_EQ(session.EndChat, "Chat mode ended!");
    EXPECT_EQ(session.SysopFirst, "Nedro");
    EXPECT_EQ(session.SysopLast, "Quillby");
    EXPECT_EQ(session.BbsName, "Kestrelle ][ BBS");
    EXPECT_EQ(session.BbsType, kBbsNone);
    EXPECT_TRUE(session.StatusOn);
    EXPECT_EQ(session.StatFore, 15);
    EXPECT_EQ(session.StatBack, 1);
    EXPECT_EQ(session.DefaultForeground, 7);
    EXPECT_TRUE(session.LocalColor);
    EXPECT_EQ(session.RemapFore[14], 14);
}

TEST(NodeConfig, KeywordsAndTheirArguments) {
    DoorSession session = Parsed(
        "comport 2\r\n"
        "BBSTYPE quick\r\n"
        "BBSFILE /bbs/node1/DOOR.SYS\r\n"
        "MAXTIME 45 minutes\r\n"
        "BADGUY  Big  Bad\r\n"
        "ENDCHAT Thanks for chatting!\r\n"
        "SYSOPFIRST " +
        std::string(40, 'S') +
        "\r\n"
        "BBSNAME The  Dusty Trail BBS\r\n"
        "LOCKED 38400\r\n"
        "STATUS off\r\n"
        "STATFORE 0\r\n"
        "STATBACK x\r\n"
        "FOREGROUND 11\r\n"
        "FILTERALLOW\r\n"
        "INTERNAL\r\n"
        "MONO\r\n"
        "43LINE\r\n"
        "25EXIT\r\n"
        "REMAPFORE 14 15\r\n"
        "REMAPBACK 1 9\r\n"
        "INACTIVE 12\r\n"
        "UNKNOWN 5\r\n");
    // "comport" in lower case still sets the port, so keywords are matched without regard to case.
    EXPECT_EQ(session.ComPort, 2);
    EXPECT_EQ(session.BbsType, kBbsNone);  // values are case-sensitive
    EXPECT_EQ(session.BbsFile, "/bbs/node1/DOOR.SYS");
    // MAXTIME goes through ParseSettingNumber, so the argument "45 minutes" yields the same 3 as
    // in RestOfLineNumbers.
    EXPECT_EQ(session.MaxTime, 3);
    // Only one blank after the keyword is consumed, so the second blank stays in the value.
    EXPECT_EQ(session.BadGuy, " Big  Bad");
    EXPECT_EQ(session.EndChat, "Thanks for chatting!");
    // The 40-character argument is cut to its first 30 characters.
    EXPECT_EQ(session.SysopFirst, std::string(30, 'S'));
    EXPECT_EQ(session.BbsName, "The  Dusty Trail BBS");
    EXPECT_EQ(session.Locked, 38400);
    EXPECT_TRUE(session.StatusOn);  // "off" is not "OFF"
    EXPECT_EQ(session.StatFore, 0);
    EXPECT_EQ(session.StatBack, 0);  // a word that is no number gives 0
    EXPECT_EQ(session.DefaultForeground, 11);
    EXPECT_TRUE(session.FilterAllowed);
    EXPECT_TRUE(session.InternalComm);
    EXPECT_FALSE(session.LocalColor);
    EXPECT_TRUE(session.FortyThreeLine);
    EXPECT_TRUE(session.TwentyFiveExit);
    EXPECT_EQ(session.RemapFore[14], 15);
    EXPECT_EQ(session.RemapBack[1], 1);
    EXPECT_EQ(session.InactiveMinutes, 12);
}

TEST(NodeConfig, InactivityMinutes) {
    const std::pair<const char*, int> cases[] = {
        {"", 5}, {"INACTIVE 0", 0}, {"inactive 30", 30}, {"INACTIVE ten", 0}, {"INACTIVE -3", -3}};
    // Without an INACTIVE line the session keeps 5 minutes; an argument that is no number gives 0,
    // and a negative one is taken as it is.
    for (const auto& [line, minutes] : cases) EXPECT_EQ(Parsed(line).InactiveMinutes, minutes) << line;
}

// Each CONNECTALLOW line appends every word after its keyword, so two lines give three hosts,
// while a commented line or a bare keyword adds none.
TEST(NodeConfig, EveryConnectAllowLineAddsItsHosts) {
    EXPECT_EQ(Parsed("").ConnectAllowed, std::vector<std::string>{});
    const DoorSession session = Parsed(
        "CONNECTALLOW 192.0.2.7\r\nconnectallow  192.0.2.8 [2001:db8::5]\r\n;CONNECTALLOW 192.0.2.9\r\n"
        "CONNECTALLOW\r\n");
    EXPECT_EQ(session.ConnectAllowed, (std::vector<std::string>{"192.0.2.7", "192.0.2.8", "[2001:db8::5]"}));
}

TEST(NodeConfig, CommentsBlanksAndTheLastLineWins) {
    DoorSession session = Parsed(
        " COMPORT 3\n"
        ";COMPORT 3\n"
        "x;COMPORT 3\n"
        "\n"
        "BBSTYPE GAP\n"
        "MAXTIME\n"
        "BBSTYPE WWIV\n"
        "STATUS OFF\n");
    // " COMPORT 3" starts with a blank and "x;COMPORT 3" names no keyword, so neither line changes
    // the default port of 1.
    EXPECT_EQ(session.ComPort, 1);
    EXPECT_EQ(session.BbsType, kBbsWwiv);
    // BbsTypeWord keeps the word as written, alongside the code that the word maps to.
    EXPECT_EQ(session.BbsTypeWord, "WWIV");
    // A bare MAXTIME gives 1, the same as ParseSettingNumber("").
    EXPECT_EQ(session.MaxTime, 1);
    EXPECT_FALSE(session.StatusOn);
}

TEST(NodeConfig, EveryBbsTypeWord) {
    // Several words share one code: QUICK, QBBS, RA and RBBS all map to 7.
    const std::pair<const char*, int> words[] = {
        {"QUICK", 7},          {"QBBS", 7},    {"RA", 7},      {"RBBS", 7}, {"PCB12", 4},     {"PCB14", 10},
        {"WWIV", 5},           {"PHOENIX", 8}, {"WILDCAT", 9}, {"GAP", 11}, {"SPITFIRE", 12}, {"GT", 13},
        {"DOOR32", kBbsDoor32}};
    for (const auto& [word, code] : words) {
        EXPECT_EQ(Parsed(std::string("BBSTYPE ") + word).BbsType, code) << word;
    }
}

TEST(NodeConfig, CharsetOfTheCallersTerminal) {
    struct Case {
        const char* text;
        CallerCharset charset;
        std::optional<std::string> unknown;
    };
    const Case cases[] = {
        {"", CallerCharset::kCp437, std::nullopt},
        {"CHARSET CP437", CallerCharset::kCp437, std::nullopt},
        {"CHARSET UTF8", CallerCharset::kUtf8, std::nullopt},
        {"charset utf-8", CallerCharset::kUtf8, std::nullopt},  // keyword and value in any case
        {";CHARSET UTF8", CallerCharset::kCp437, std::nullopt},
        // A word that names no character set counts as CP437, and the later line counts.
        {"CHARSET UTF8\nCHARSET LATIN1", CallerCharset::kCp437, "LATIN1"},
        {"CHARSET LATIN1\nCHARSET UTF8", CallerCharset::kUtf8, std::nullopt},
        {"CHARSET UTF8\nCHARSET", CallerCharset::kCp437, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DoorSession session = Parsed(c.text);
        EXPECT_EQ(session.Charset, c.charset);
        // UnknownCharset holds the word that named no set, or an empty string for a bare CHARSET,
        // and is cleared when a later line names a known set.
        EXPECT_EQ(session.UnknownCharset, c.unknown);
    }
}

TEST(NodeConfig, LongLinesAndBinaryFilesDoNotHurt) {
    std::string binary;
    // Because 37 and 256 share no factor, the 4096 bytes run through every byte value 16 times.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
    EXPECT_NO_THROW(Parsed(binary));
    DoorSession session = Parsed("BBSNAME " + std::string(300, 'x') + "\nCOMPORT 4");
    // The 300-character name is cut to 70 characters, and the next line is still read, so COMPORT
    // becomes 4.
    EXPECT_EQ(session.BbsName.size(), 70u);
    EXPECT_EQ(session.ComPort, 4);
}

using ReadNodeConfigTest = testing::DoorTest;

// A missing file does not make ReadNodeConfig return: it shows the file's name on the local screen
// and ends through ProgramExit with code 0.
TEST_F(ReadNodeConfigTest, AMissingFileEndsTheProgramWithItsName) {
    try {
        ReadNodeConfig("DH31.CFG");
        FAIL() << "the program went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(Row(1), "Unable To Open DH31.CFG!");
}

// The node number in the log line comes from VisitNode, so VisitNode is set again after each
// reset.
TEST_F(ReadNodeConfigTest, ACharsetThatNamesNoneIsAWarningInTheLog) {
    Door().VisitNode = 2;
    WriteFile("DH32.CFG", "CHARSET UTF8\r\n");
    ReadNodeConfig("DH32.CFG");
    EXPECT_EQ(Door().Charset, CallerCharset::kUtf8);
    // A known charset leaves DH3.LOG empty.
    EXPECT_EQ(ReadFile("DH3.LOG"), "");

    ResetDoorAndConsole();
    Door().VisitNode = 2;
    WriteFile("DH32.CFG", "CHARSET UTF-16\r\n");
    ReadNodeConfig("DH32.CFG");
    EXPECT_EQ(Door().Charset, CallerCharset::kCp437);
    const std::string log = ReadFile("DH3.LOG");
    EXPECT_NE(log.find(" node=2 warning reason=unknown-charset detail=\"CHARSET UTF-16 is neither CP437 nor "
                       "UTF8: the caller gets CP437\"\n"),
              std::string::npos)
        << log;
}

// A directory under the file's name exists but cannot be read as a file, so this throws
// RunTimeError instead of the ProgramExit given for a missing file.
TEST_F(ReadNodeConfigTest, AFileThatCannotBeReadIsARunTimeError) {
    std::filesystem::create_directory("DH31.CFG");
    EXPECT_THROW(ReadNodeConfig("DH31.CFG"), RunTimeError);
}

}  // namespace
}  // namespace dh3
