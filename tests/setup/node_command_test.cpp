// dh3init --node: one node's files without questions, the values it refuses, and the data files it
// never touches.

#include "setup/node_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "setup/node_files.h"
#include "tests/setup/setup_dialogue_fixture.h"

namespace dh3 {
namespace {

// Only the node, type and drop-file path are filled. Every other option keeps its default, so a
// test changes only what it sets.
NodeOptions Options(const std::string& node, const std::string& type, const std::string& path) {
    NodeOptions options;
    options.Node = node;
    options.BbsType = type;
    options.DropFile = path;
    return options;
}

// Only plain digits from 1 to 99 are taken, and a leading zero is allowed. A sign, a blank,
// trailing letters, an out-of-range value or one too large for an int all give 0.
TEST(NodeCommand, NodeNumbersFromOneTo99) {
    struct Case {
        const char* text;
        int node;
    };
    for (const Case& c : {Case{"1", 1}, Case{"99", 99}, Case{"07", 7}, Case{"0", 0}, Case{"100", 0},
                          Case{"", 0}, Case{"-1", 0}, Case{"1x", 0}, Case{" 1", 0}, Case{"99999999999", 0}}) {
        EXPECT_EQ(ParseNodeNumber(c.text), c.node) << c.text;
    }
}

// Each case puts one bad value into otherwise good options. NodeAnswersWithOptions must return
// nothing, with a refusal naming the switch or giving the dialogue's message. Refusals are matched
// as substrings, so each case lists only the part that identifies it.
TEST(NodeCommand, ValuesTheDialogueWouldRefuseAreRefusedWithTheirSwitch) {
    struct Case {
        const char* what;
        NodeOptions options;
        std::string refusal;
    };
    NodeOptions longName = Options("1", "GAP", "/d");
    longName.BbsName = std::string(31, 'x');
    NodeOptions threeNames = Options("1", "GAP", "/d");
    threeNames.Sysop = "Mary Ann Lee";
    NodeOptions longSysop = Options("1", "GAP", "/d");
    longSysop.Sysop = "Ann Bartholomew-Smithson";
    // The BBS name allows 30 characters, so 31 x's fail. A slash followed by 50 letters is too
    // long for the path. A sysop must be one or two words. "Ann Bartholomew-Smithson" is two words
    // but too long.
    const std::vector<Case> cases = {
        {"type", Options("1", "DOOR33", "/d"), "--bbstype: no drop-file type is named DOOR33"},
        {"empty type", Options("1", "", "/d"), "--bbstype"},
        {"relative path", Options("1", "GAP", "door.sys"), "--dropfile door.sys: A full path, please"},
        {"DOS path", Options("1", "GAP", "C:\\BBS\\DOOR.SYS"), "A full path, please"},
        {"blank", Options("1", "GAP", "/bbs/my node/door.sys"), "No blanks, please"},
        {"empty path", Options("1", "GAP", ""), "The door needs the full path"},
        {"long path", Options("1", "GAP", "/" + std::string(50, 'p')), "too long"},
        {"long BBS name", longName, "--bbsname: at most 30 characters"},
        {"three names", threeNames, "--sysop \"Mary Ann Lee\": give it as \"FIRST LAST\""},
        {"long sysop", longSysop, "--sysop \"Ann Bartholomew-Smithson\": The name is too long."},
    };
    for (const Case& c : cases) {
        std::string refusal;
        EXPECT_FALSE(NodeAnswersWithOptions(NodeAnswers{}, c.options, &refusal).has_value()) << c.what;
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.what << ": " << refusal;
    }
    // The minutes must be a whole number from 1 to 1440 with nothing after it. So "45 ", with its
    // trailing blank, fails as well as 0, 1441, words and an empty text.
    for (const char* minutes : {"0", "1441", "-5", "sixty", "", "45 "}) {
        NodeOptions options = Options("1", "GAP", "/d");
        options.MaxTime = minutes;
        std::string refusal;
        EXPECT_FALSE(NodeAnswersWithOptions(NodeAnswers{}, options, &refusal).has_value()) << minutes;
        EXPECT_NE(refusal.find("--maxtime"), std::string::npos) << refusal;
    }
}

// Only the options given replace answers, and the rest come from existing. RA maps to the QUICK
// type number. The path is kept as given. The sysop text is trimmed, split at runs of blanks and
// capitalised, so "  bILL   holt " gives Bill and Holt.
TEST(NodeCommand, ValuesGivenReplaceTheirAnswersOnly) {
    NodeAnswers existing;
    existing.ComPort = 3;
    existing.CommRoutines = kCommSerialPort;
    existing.BbsName = "Old Saloon";
    existing.SysopFirst = "Ann";
    existing.SysopLast = "Lee";
    existing.MaxTime = 30;
    NodeOptions options = Options("1", "ra", "/bbs/node1/dorinfo1.def");
    options.Sysop = "  bILL   holt ";
    std::string refusal;
    const std::optional<NodeAnswers> answers = NodeAnswersWithOptions(existing, options, &refusal);
    ASSERT_TRUE(answers.has_value()) << refusal;
    EXPECT_EQ(answers->BbsType, BbsTypeNumberOf("QUICK"));  // RA reads QuickBBS's DORINFOx.DEF
    EXPECT_EQ(answers->BbsFile, "/bbs/node1/dorinfo1.def");
    EXPECT_EQ(answers->SysopFirst, "Bill");
    EXPECT_EQ(answers->SysopLast, "Holt");
    EXPECT_EQ(answers->BbsName, "Old Saloon");
    EXPECT_EQ(answers->ComPort, 3);
    EXPECT_EQ(answers->CommRoutines, kCommSerialPort);
    EXPECT_EQ(answers->MaxTime, 30);

    // A single name fills SysopFirst and empties SysopLast. An empty BBS name, once given, counts
    // as a value and clears the old name, unlike the first call, where the name was not given.
    options.Sysop = "Cher";
    options.MaxTime = "1440";
    options.BbsName = "";
    const std::optional<NodeAnswers> single = NodeAnswersWithOptions(existing, options, &refusal);
    ASSERT_TRUE(single.has_value()) << refusal;
    EXPECT_EQ(single->SysopFirst, "Cher");
    EXPECT_EQ(single->SysopLast, "");
    EXPECT_EQ(single->MaxTime, 1440);
    EXPECT_EQ(single->BbsName, "");
}

class NodeCommandRun : public testing::SetupTest {
  protected:
    // Runs the command; its exit code, with what it wrote to standard output and error.
    int Run(const NodeOptions& options) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both streams are captured before the call, so everything the command prints lands in
        // output and errors.
        const int code = RunNodeCommand(options);
        output = ::testing::internal::GetCapturedStdout();
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }
    std::string output, errors;
};

// The data files get recognisable contents, so any write to them would show. Node 2 has no file
// yet, so its names come from DH31.CFG.
TEST_F(NodeCommandRun, WritesTheNodesFilesAndTouchesNoDataFile) {
    WriteFile("DH3USER.DAT", std::string(976, '\x11'));
    WriteFile("DH3MAP.DAT", "the map");
    WriteFile("DH3CAMP.DAT", "the camps");
    NodeAnswers first;
    first.BbsName = "Kestrel Ridge";
    first.SysopFirst = "Nedra";
    first.SysopLast = "Quill";
    WriteFile("DH31.CFG", NodeConfigText(1, first));
    NodeOptions options = Options("2", "door32", "/sbbs/node2/door32.sys");
    options.MaxTime = "45";
    ASSERT_EQ(Run(options), 0) << errors;
    EXPECT_EQ(output, "Wrote DH32.CFG and DH32.sh\n");

    // The door's view of the node shows the drop file's name in capitals, while DH32.CFG keeps the
    // path as given.
    const DoorSession node = ReadBack(2);
    EXPECT_EQ(node.BbsType, kBbsDoor32);
    EXPECT_EQ(node.BbsFile, "/sbbs/node2/DOOR32.SYS");
    EXPECT_EQ(node.MaxTime, 45);
    EXPECT_FALSE(node.InternalComm);
    EXPECT_EQ(node.BbsName, "Kestrel Ridge");  // the names every node shares, from node 1
    EXPECT_EQ(node.SysopFirst, "Nedra");
    EXPECT_EQ(node.SysopLast, "Quill");
    // The expected file is node 1's answers with the given type, path and minutes in place.
    // Comparing the whole text also checks that nothing else was added.
    NodeAnswers written = first;
    written.BbsType = 1;
    written.BbsFile = "/sbbs/node2/door32.sys";
    written.MaxTime = 45;
    EXPECT_EQ(ReadFile("DH32.CFG"), NodeConfigText(2, written));
    // The script runs the door for node 2 and passes its own arguments on. No DH32.BAT is written.
    EXPECT_NE(ReadFile("DH32.sh").find(" 2 \"$@\"\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(directory / "DH32.BAT"));

    EXPECT_EQ(ReadFile("DH3USER.DAT"), std::string(976, '\x11'));
    EXPECT_EQ(ReadFile("DH3MAP.DAT"), "the map");
    EXPECT_EQ(ReadFile("DH3CAMP.DAT"), "the camps");
}

// Every line the options do not name stays as it was. That covers the port, INTERNAL, LOCKED,
// 43LINE, the names and MAXTIME, and MONO and INACTIVE kept as other settings. Only the type and
// path are replaced.
TEST_F(NodeCommandRun, TheNodesOtherSettingsStayAsTheyWere) {
    WriteFile(
        "DH31.CFG",
        "BBSTYPE PCB14\r\nBBSFILE /pcb/PCBOARD.SYS\r\nCOMPORT 3\r\nINTERNAL\r\nLOCKED 9600\r\n43LINE\r\n"
        "BBSNAME Dusty\r\nSYSOPFIRST Ann\r\nSYSOPLAST Lee\r\nMAXTIME 20\r\nMONO\r\nINACTIVE 9\r\n");
    ASSERT_EQ(Run(Options("1", "GAP", "/sbbs/node1/door.sys")), 0) << errors;
    const DoorSession node = ReadBack(1);
    EXPECT_EQ(node.BbsType, kBbsGap);
    EXPECT_EQ(node.BbsFile, "/sbbs/node1/DOOR.SYS");
    EXPECT_EQ(node.ComPort, 3);
    EXPECT_TRUE(node.InternalComm);
    EXPECT_EQ(node.Locked, 9600);
    EXPECT_TRUE(node.FortyThreeLine);
    EXPECT_EQ(node.BbsName, "Dusty");
    EXPECT_EQ(node.SysopLast, "Lee");
    EXPECT_EQ(node.MaxTime, 20);
    // The kept MONO line shows up as LocalColor off.
    EXPECT_FALSE(node.LocalColor);
    EXPECT_EQ(node.InactiveMinutes, 9);
}

// A bad node number, NONE as the type, or a relative path each end with code 2. The message goes
// to standard error starting with "dh3init: ", nothing goes to standard output, and the directory
// stays empty. The checks therefore come before any file is written.
TEST_F(NodeCommandRun, ABadValueEndsWithCodeTwoBeforeAnythingIsWritten) {
    const std::vector<NodeOptions> cases = {Options("0", "GAP", "/d"), Options("x", "GAP", "/d"),
                                            Options("1", "NONE", "/d"), Options("1", "GAP", "d")};
    for (const NodeOptions& options : cases) {
        EXPECT_EQ(Run(options), 2) << options.Node;
        EXPECT_TRUE(errors.starts_with("dh3init: ")) << errors;
        EXPECT_EQ(output, "");
        EXPECT_TRUE(std::filesystem::is_empty(directory)) << errors;
    }
    // errors holds the last run's text, the relative path's refusal, which uses the dialogue's
    // wording.
    EXPECT_NE(errors.find("A full path, please"), std::string::npos);
}

}  // namespace
}  // namespace dh3
