// The answers that configurations already in the game directory offer again: read as the door reads
// them, written back unchanged, and the sysop's own lines kept.

#include "setup/existing_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "setup/node_files.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

// Each answer set goes from NodeAnswers to text with NodeConfigText for node 3 and back with
// AnswersFromConfig. The set is first a new node's defaults, then one with every field filled. The
// second writing must match the first exactly.
TEST(ExistingSettings, EveryAnswerWrittenIsReadBack) {
    NodeAnswers serial;
    serial.BbsType = 6;
    serial.BbsFile = "/pcb/PCBOARD.SYS";
    serial.ComPort = 4;
    serial.CommRoutines = kCommSerialPort;
    serial.LockedBaud = 38400;
    // The two blanks inside the name must come back as two, because the name read back is compared
    // whole.
    serial.BbsName = "The Dusty  Saloon";
    serial.SysopFirst = "Ann";
    serial.SysopLast = "Lee";
    serial.LineMode = kLineModeTall;
    serial.MaxTime = 1440;
    // These are lines with no field of their own. They are expected back in the order given.
    serial.OtherSettings = {"MONO", "STATUS OFF", "ENDCHAT Back to the BBS"};
    for (const NodeAnswers& answers : {NodeAnswers{}, serial}) {
        const std::string text = NodeConfigText(3, answers);
        const NodeAnswers read = AnswersFromConfig(text);
        EXPECT_EQ(read.BbsType, answers.BbsType);
        // The path is compared with BbsFileAsWritten's form of it, the form the writer puts in the
        // text, rather than with the path as given.
        EXPECT_EQ(read.BbsFile, BbsFileAsWritten(answers.BbsFile));
        EXPECT_EQ(read.ComPort, answers.ComPort);
        EXPECT_EQ(read.CommRoutines, answers.CommRoutines);
        EXPECT_EQ(read.LockedBaud, answers.LockedBaud);
        EXPECT_EQ(read.BbsName, answers.BbsName);
        EXPECT_EQ(read.SysopFirst, answers.SysopFirst);
        EXPECT_EQ(read.SysopLast, answers.SysopLast);
        EXPECT_EQ(read.LineMode, answers.LineMode);
        EXPECT_EQ(read.MaxTime, answers.MaxTime);
        EXPECT_EQ(read.OtherSettings, answers.OtherSettings);
        EXPECT_EQ(NodeConfigText(3, read), text);  // written again, the same bytes
    }
}

// Each case is a whole configuration text and the values the door would take from it. In these
// cases lower-case names are still recognised, and words after a value are ignored. MAXTIME is
// held to 1..1440. A line starting with ';' or a blank is skipped, so in the last case only
// MAXTIME 20 counts.
TEST(ExistingSettings, AHandWrittenConfigurationGivesWhatTheDoorWouldRead) {
    struct Case {
        std::string text;
        int bbsType;
        std::string bbsFile;
        int comPort;
        std::int32_t maxTime;
    };
    // A default-built NodeAnswers gives the expected type for texts that name none, or name NONE.
    const NodeAnswers fresh;
    const Case cases[] = {
        {"", fresh.BbsType, "", 1, 60},  // nothing named: a new node's answers
        {"bbstype GAP\nBBSFILE /s/door.sys trailing\n", 2, "/s/door.sys", 1, 60},
        {"BBSTYPE RA\n", 3, "", 1, 60},    // RA reads QuickBBS's file
        {"BBSTYPE QBBS\n", 3, "", 1, 60},  // so does QBBS
        {"BBSTYPE NONE\n", fresh.BbsType, "", 1, 60},
        {"BBSTYPE GT\nBBSTYPE WWIV\n", 7, "", 1, 60},  // the later line counts
        {"FORCECOM 2\n", fresh.BbsType, "", 2, 60},
        {"COMPORT 9\n", fresh.BbsType, "", 1, 60},  // no such port: the first
        {"MAXTIME 0\n", fresh.BbsType, "", 1, 1},
        {"MAXTIME 5000\n", fresh.BbsType, "", 1, 1440},
        {"MAXTIME 45 minutes\n", fresh.BbsType, "", 1, 3},  // as the door reads it
        {";BBSTYPE GT\n BBSFILE /x\nMAXTIME 20\n", fresh.BbsType, "", 1, 20},
    };
    // No case holds a line outside the recognised names, so OtherSettings must come out empty
    // every time.
    for (const Case& c : cases) {
        const NodeAnswers read = AnswersFromConfig(c.text);
        EXPECT_EQ(read.BbsType, c.bbsType) << c.text;
        EXPECT_EQ(read.BbsFile, c.bbsFile) << c.text;
        EXPECT_EQ(read.ComPort, c.comPort) << c.text;
        EXPECT_EQ(read.MaxTime, c.maxTime) << c.text;
        EXPECT_TRUE(read.OtherSettings.empty()) << c.text;
    }
}

// The title line, comment lines, indented lines, the rule line and every recognised name are
// dropped. Of the rest, a name given twice keeps only its later line: STATUS OFF and "ENDCHAT See
// you". Lines keep their case as written, so "inactive 10" survives in lower case.
TEST(ExistingSettings, OnlyTheSysopsOwnSettingLinesAreKept) {
    const std::string text =
        "DH31.CFG - Node 1\r\n"
        "; a comment\r\n"
        " INDENTED\r\n"
        "x; a comment too\r\n"
        "-----------------------------------------------------------------------------\r\n"
        "STATUS ON\r\n"
        "STATUS OFF\r\n"
        "ENDCHAT Thanks for chatting!\r\n"
        "ENDCHAT See you\r\n"
        "BBSTYPE GAP\r\nbbsfile /d\r\nINTERNAL\r\nLOCKED 0\r\n43LINE\r\n25EXIT\r\nMAXTIME 3\r\n"
        "MONO\r\n"
        "CHARSET UTF8\r\n"
        "inactive 10\r\n";
    const std::vector<std::string> kept{"STATUS OFF", "ENDCHAT See you", "MONO", "CHARSET UTF8",
                                        "inactive 10"};
    EXPECT_EQ(AnswersFromConfig(text).OtherSettings, kept);
}

using ExistingFiles = testing::DoorTest;

// Counting runs DH31.CFG, DH32.CFG and so on, and stops at the first number without a file.
// DH34.CFG therefore does not count, while an empty DH32.CFG does. With no DH31.CFG there are no
// answers for node 1.
TEST_F(ExistingFiles, NodesCountUpToTheFirstMissingConfiguration) {
    EXPECT_EQ(ConfiguredNodes(), 0);
    EXPECT_FALSE(ExistingAnswers(1).has_value());
    WriteFile("DH31.CFG", "MAXTIME 5\r\n");
    WriteFile("DH32.CFG", "");
    WriteFile("DH34.CFG", "");
    EXPECT_EQ(ConfiguredNodes(), 2);
    ASSERT_TRUE(ExistingAnswers(1).has_value());
    EXPECT_EQ(ExistingAnswers(1)->MaxTime, 5);
}

// A node without a file borrows the BBS and sysop names from node 1, but keeps a new node's
// MaxTime. Node 1 itself gets everything in its own file.
TEST_F(ExistingFiles, ANewNodeStartsFromTheNamesOfNodeOne) {
    WriteFile("DH31.CFG", "BBSNAME Kestrel Ridge\r\nSYSOPFIRST Nedra\r\nSYSOPLAST Quill\r\nMAXTIME 5\r\n");
    const NodeAnswers second = StartingAnswers(2);
    EXPECT_EQ(second.BbsName, "Kestrel Ridge");
    EXPECT_EQ(second.SysopFirst, "Nedra");
    EXPECT_EQ(second.SysopLast, "Quill");
    EXPECT_EQ(second.MaxTime, NodeAnswers{}.MaxTime);
    EXPECT_EQ(StartingAnswers(1).MaxTime, 5);
}

}  // namespace
}  // namespace dh3
