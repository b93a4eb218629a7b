// The setup dialogue, driven by the sysop's scripted keys: what each question shows, the summary,
// Escape, refused numbers, and the files written for every node.

#include "setup/setup_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/local_console.h"
#include "tests/setup/setup_dialogue_fixture.h"

namespace dh3 {
namespace {

using testing::NodeKeys;
using testing::ScreenRows;

class SetupDialogueTest : public testing::SetupTest {
  protected:
    std::optional<int> RunDialogue() {
        return Ended([] { RunSetupDialogue(); });
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(directory / name); }
};

TEST_F(SetupDialogueTest, ThreeLinesWriteTheFilesOfNodesOneToThree) {
    NodeKeys first, second, third;
    first.comPort = "3";
    second.comPort = "4";
    second.commRoutines = "2";
    TypeLocal("3\r" + first.Typed() + second.Typed() + third.Typed());
    EXPECT_EQ(RunDialogue(), std::nullopt);

    for (int node = 1; node <= 3; ++node) {
        const std::string n = std::to_string(node);
        EXPECT_TRUE(Exists("DH3" + n + ".CFG")) << node;
        EXPECT_TRUE(Exists("DH3" + n + ".BAT")) << node;
        EXPECT_TRUE(Exists("DH3" + n + ".sh")) << node;
        EXPECT_EQ(CrLfLines("DH3" + n + ".CFG").front(), "DH3" + n + ".CFG - Node " + n);
    }
    EXPECT_FALSE(Exists("DH34.CFG"));
    EXPECT_EQ(ReadBack(1).ComPort, 3);
    EXPECT_EQ(ReadBack(2).ComPort, 4);
    EXPECT_EQ(ReadBack(3).ComPort, 1);
    EXPECT_TRUE(ReadBack(2).InternalComm);
    EXPECT_FALSE(ReadBack(3).InternalComm);

    const std::vector<std::string> batch{"@ECHO OFF",
                                         "ECHO !! Example Batch File !!",
                                         "ECHO -------------------------------",
                                         "ECHO -------------------------------",
                                         "CD\\DH3",
                                         "DH3 2",
                                         "CD\\"};
    EXPECT_EQ(CrLfLines("DH32.BAT"), batch);

    const std::string script = ReadFile("DH32.sh");
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n"));
    EXPECT_NE(script.find("\ncd '" + std::filesystem::current_path().string() + "' || exit 1\n"),
              std::string::npos);
    EXPECT_TRUE(script.ends_with("\nexec ./dh3 2\n"));
    EXPECT_EQ(script.find('\r'), std::string::npos);
    const auto permissions = std::filesystem::status(directory / "DH32.sh").permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);

    EXPECT_EQ(Row(1), "Writing Config File for Node 3");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "Creating Sample Batch File...");
}

TEST_F(SetupDialogueTest, EveryBbsTypeIsWrittenAsTheWordTheDoorReads) {
    struct Case {
        const char* word;
        int code;
    };
    // By the number typed, 0 to 10.
    const Case cases[] = {{"GT", kBbsGt},           {"QUICK", kBbsDorinfo},     {"RBBS", kBbsDorinfo},
                          {"PCB14", kBbsPcb14},     {"PCB12", kBbsPcb12},       {"WWIV", kBbsWwiv},
                          {"GAP", kBbsGap},         {"SPITFIRE", kBbsSpitfire}, {"WILDCAT", kBbsWildcat},
                          {"PHOENIX", kBbsPhoenix}, {"DOOR32", kBbsDoor32}};
    const int types = static_cast<int>(std::size(cases));
    std::string keys = std::to_string(types) + "\r";
    for (int type = 0; type < types; ++type) {
        NodeKeys node;
        node.bbsType = std::to_string(type);
        keys += node.Typed();
    }
    TypeLocal(keys);
    ASSERT_EQ(RunDialogue(), std::nullopt);
    for (int type = 0; type < types; ++type) {
        const int node = type + 1;  // node 10 writes DH310.CFG
        const std::vector<std::string> lines = CrLfLines("DH3" + std::to_string(node) + ".CFG");
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("BBSTYPE ") + cases[type].word),
                  lines.end())
            << type;
        EXPECT_EQ(ReadBack(node).BbsType, cases[type].code) << type;
    }
}

TEST_F(SetupDialogueTest, TheBbsSelectionOffersDoor32UnderTheOthers) {
    NodeKeys node;
    node.bbsType = "10";
    TypeLocal("1\r" + node.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);
    const std::vector<ScreenRows> selection = ScreensAt(15, "What BBS Interface Are You Going To Be Using: ");
    ASSERT_FALSE(selection.empty());
    EXPECT_EQ(selection.front()[10], "\xba 9 = PHOENIX                \xba");
    EXPECT_EQ(selection.front()[11], "\xba 0 = GT POWER               \xba");
    EXPECT_EQ(selection.front()[12], "\xba 10 = DOOR32.SYS            \xba");
    EXPECT_EQ(selection.front()[13].substr(0, 1), "\xc8");
    const std::vector<ScreenRows> path = ScreensAt(16, "Please Enter");
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.front()[14].find("Example: /sbbs/node1/DOOR32.SYS"), std::string::npos);
    EXPECT_NE(std::find(CrLfLines("DH31.CFG").begin(), CrLfLines("DH31.CFG").end(), "BBSTYPE DOOR32"),
              CrLfLines("DH31.CFG").end());
}

TEST_F(SetupDialogueTest, AnswersAreWrittenInOrderAndReadBackByTheDoor) {
    NodeKeys gt;
    gt.bbsType = "0";
    gt.bbsFile = "e:\\gt\\gtuser.bbs";
    gt.comPort = "4";
    gt.commRoutines = "2";
    gt.lockedBaud = "19200";
    gt.bbsName = "The Dusty  Saloon";
    gt.sysopFirst = "jOHN";
    gt.sysopLast = "mcDONALD";
    gt.lineMode = "1";
    NodeKeys plain;  // every offered value
    plain.sysopLast = "vanDERberg";
    TypeLocal("2\r" + gt.Typed() + plain.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);

    auto settings = [this](int node) {
        const std::vector<std::string> lines = CrLfLines("DH3" + std::to_string(node) + ".CFG");
        auto rule = std::find(lines.begin(), lines.end(), std::string(77, '-'));
        EXPECT_NE(rule, lines.end());
        return std::vector<std::string>(rule == lines.end() ? rule : rule + 1, lines.end());
    };
    const std::vector<std::string> common{"STATUS ON",    "STATBACK 1",   "STATFORE 15",
                                          "FOREGROUND 7", "BACKGROUND 0", "ENDCHAT Thanks for chatting!"};
    std::vector<std::string> expectedGt = common;
    for (const char* line : {"BBSTYPE GT", "BBSFILE E:\\GT\\GTUSER.BBS", "COMPORT 4", ";",
                             "; You are using DH3's Internal Direct Comm Routines",
                             "; To switch over to fossil comment the line below.", "; ||", "; ||", "; \\/",
                             "INTERNAL", ";", "LOCKED 19200", "BBSNAME The Dusty  Saloon", "SYSOPFIRST John",
                             "SYSOPLAST Mcdonald", "43LINE", "25EXIT"}) {
        expectedGt.push_back(line);
    }
    EXPECT_EQ(settings(1), expectedGt);
    std::vector<std::string> expectedPlain = common;
    for (const char* line :
         {"BBSTYPE QUICK", "BBSFILE /bbs/node1/DOOR.SYS", "COMPORT 1", ";",
          "; You are using a fossil driver, to use the internal comm routines",
          "; in BBS DH3 uncomment the line below.", "; ||", "; ||", "; \\/", ";INTERNAL", ";", "LOCKED 0",
          "BBSNAME ", "SYSOPFIRST ", "SYSOPLAST Vanderberg", ";43LINE", ";25EXIT"}) {
        expectedPlain.push_back(line);
    }
    EXPECT_EQ(settings(2), expectedPlain);

    const DoorSession first = ReadBack(1);
    EXPECT_EQ(first.BbsType, kBbsGt);
    EXPECT_EQ(first.BbsFile, "E:\\GT\\GTUSER.BBS");
    EXPECT_EQ(first.ComPort, 4);
    EXPECT_TRUE(first.InternalComm);
    EXPECT_EQ(first.Locked, 19200);
    EXPECT_EQ(first.BbsName, "The Dusty  Saloon");
    EXPECT_EQ(first.SysopFirst, "John");
    EXPECT_EQ(first.SysopLast, "Mcdonald");
    EXPECT_TRUE(first.FortyThreeLine);
    EXPECT_TRUE(first.TwentyFiveExit);
    EXPECT_TRUE(first.StatusOn);
    EXPECT_EQ(first.StatFore, 15);
    EXPECT_EQ(first.StatBack, 1);
    EXPECT_EQ(first.EndChat, "Thanks for chatting!");

    const DoorSession second = ReadBack(2);
    EXPECT_EQ(second.BbsType, kBbsDorinfo);
    EXPECT_EQ(second.ComPort, 1);
    EXPECT_FALSE(second.InternalComm);
    EXPECT_EQ(second.Locked, 0);
    EXPECT_EQ(second.BbsName, "");
    EXPECT_EQ(second.SysopLast, "Vanderberg");
    EXPECT_FALSE(second.FortyThreeLine);
    EXPECT_FALSE(second.TwentyFiveExit);
}

TEST_F(SetupDialogueTest, TheGuideAboveTheSettingsIsCommentForTheDoor) {
    TypeLocal("1\r" + NodeKeys{}.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);
    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[1], ";");
    EXPECT_EQ(lines[2], ";DH3 Door Control file, created by DH3INIT.EXE.");
    EXPECT_EQ(lines[3], ";Modify to your needs.");
    EXPECT_EQ(lines[4], ";" + std::string(56, '-'));
    auto rule = std::find(lines.begin(), lines.end(), std::string(77, '-'));
    ASSERT_NE(rule, lines.end());
    EXPECT_EQ(*(rule - 1), ";");
    std::string guide;
    for (auto line = lines.begin() + 1; line != rule; ++line) {
        EXPECT_TRUE(line->starts_with(";")) << *line;
        EXPECT_LE(line->size(), 79u) << *line;
        guide += *line + "\n";
    }
    for (const char* keyword :
         {"SYSOPFIRST",      "SYSOPLAST", "BBSNAME",  "MONO",      "BBSTYPE",    "BBSFILE",
          "COMPORT",         "STATUS",    "STATFORE", "STATBACK",  "FOREGROUND", "BACKGROUND",
          "43LINE",          "25EXIT",    "ENDCHAT",  "REMAPFORE", "REMAPBACK",  "/sbbs/node1/DOOR.SYS",
          "REMAPFORE 14 15", "15 White"}) {
        EXPECT_NE(guide.find(keyword), std::string::npos) << keyword;
    }
    // Read alone, the first line, the guide and the rule change no setting.
    std::string head;
    for (auto line = lines.begin(); line <= rule; ++line) head += *line + "\r\n";
    DoorSession session;
    ApplyNodeConfig(head, session);
    const DoorSession fresh;
    EXPECT_EQ(session.BbsType, fresh.BbsType);
    EXPECT_EQ(session.BbsFile, fresh.BbsFile);
    EXPECT_EQ(session.ComPort, fresh.ComPort);
    EXPECT_EQ(session.LocalColor, fresh.LocalColor);
    EXPECT_EQ(session.StatusOn, fresh.StatusOn);
    EXPECT_EQ(session.RemapFore, fresh.RemapFore);
    EXPECT_EQ(session.RemapBack, fresh.RemapBack);
    EXPECT_EQ(session.FortyThreeLine, fresh.FortyThreeLine);
    EXPECT_EQ(session.EndChat, fresh.EndChat);
    EXPECT_EQ(session.SysopFirst, fresh.SysopFirst);
}

TEST_F(SetupDialogueTest, EachQuestionShowsItsWindowTextsAndPrompt) {
    struct Question {
        int promptRow;
        std::string prompt;
        std::string title;  // empty: no window
        int width, height;
        std::vector<std::pair<int, std::string>> texts;  // row, text at window column 3
    };
    const std::vector<Question> questions{
        {15,
         "What BBS Interface Are You Going To Be Using: ",
         "BBS Selection",
         30,
         13,
         {{2, "1 = QuickBBS/Remote Access"},
          {3, "2 = RRBS-PC"},
          {4, "3 = PCBoard 14.x"},
          {5, "4 = PCBoard 12.x"},
          {6, "5 = WWIV"},
          {7, "6 = GAP"},
          {8, "7 = SPITFIRE"},
          {9, "8 = WILDCAT"},
          {10, "9 = PHOENIX"},
          {11, "0 = GT POWER"},
          {12, "10 = DOOR32.SYS"}}},
        {16,
         "Please Enter \"FULL\" Path And Filename: ",
         "BBS Path",
         45,
         14,
         {{2, "Full Path and Filename to your BBS file"}, {12, "Example: E:\\WILDCAT\\CALLINFO.BBS"}}},
        {8,
         "What Comport Will You Be Using: ",
         "Com Port",
         22,
         6,
         {{2, "COM1  /dev/ttyS0"},
          {3, "COM2  /dev/ttyS1"},
          {4, "COM3  /dev/ttyS2"},
          {5, "COM4  /dev/ttyS3"}}},
        {7,
         "How Does The Caller Reach The Door: ",
         "Caller's Line",
         75,
         5,
         {{2, "1. The BBS connects the caller on standard input/output or a socket"},
          {3, "   (recommended: the way Linux BBSes run their doors)"},
          {4, "2. The door drives the serial port /dev/ttyS1 itself"}}},
        {6,
         "Locked Baud Rate (0=None): ",
         "Locked Bauds",
         80,
         4,
         {{2, "Please enter the locked baud rate you wish to use.  If you don't"},
          {3, "wish to use a locked baud rate then enter a 0."}}},
        {1, "What Is Your BBS Name: ", "", 0, 0, {}},
        {1, "What Is The Sysop's First Name: ", "", 0, 0, {}},
        {1, "What Is The Sysop's Last Name: ", "", 0, 0, {}},
        {6,
         "What Mode Will You Be Running DH3 In: ",
         "Mode Select",
         50,
         4,
         {{2, "1. Run DH3 in EGA43/VGA50 Line Mode"}, {3, "2. Run DH3 in normal 25 Line Mode"}}},
    };
    NodeKeys keys;
    keys.bbsType = "8";  // the example stands on row 4 + 8
    keys.comPort = "2";  // the serial port offered next
    TypeLocal("1\r" + keys.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);

    ASSERT_FALSE(ScreensAt(1, "How Many Lines Is Your BBS: 1").empty());
    for (const Question& question : questions) {
        const std::vector<ScreenRows> shown = ScreensAt(question.promptRow, question.prompt);
        ASSERT_FALSE(shown.empty()) << question.prompt;
        const ScreenRows& rows = shown.front();
        if (question.title.empty()) {
            EXPECT_EQ(rows[2], "") << question.prompt;  // nothing else on the screen
            continue;
        }
        const std::string& top = rows[1];
        const std::string& bottom = rows[static_cast<std::size_t>(question.height)];
        EXPECT_NE(top.find(" " + question.title + " "), std::string::npos) << question.title;
        ASSERT_EQ(top.size(), static_cast<std::size_t>(question.width)) << question.title;
        EXPECT_EQ(top.front(), '\xc9') << question.title;
        EXPECT_EQ(top.back(), '\xbb') << question.title;
        ASSERT_EQ(bottom.size(), static_cast<std::size_t>(question.width)) << question.title;
        EXPECT_EQ(bottom.front(), '\xc8') << question.title;
        for (const auto& [row, text] : question.texts) {
            EXPECT_EQ(rows[static_cast<std::size_t>(row)].substr(2, text.size()), text) << question.title;
        }
    }
    EXPECT_EQ(TimesAsked(15, questions[0].prompt), 1);
}

TEST_F(SetupDialogueTest, SummaryShowsTheAnswers) {
    NodeKeys keys;
    keys.bbsType = "2";
    keys.comPort = "3";
    keys.commRoutines = "2";
    keys.bbsName = "Kestrel Ridge";
    keys.sysopFirst = "ann";
    keys.sysopLast = "LEE";
    keys.summary = "H\r9600\rI\r";
    TypeLocal("1\r" + keys.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);

    const std::vector<ScreenRows> summaries = ScreensAt(13, "Your Choice: ");
    ASSERT_GE(summaries.size(), 2u);
    auto line = [](const ScreenRows& rows, int row) {
        return rows[static_cast<std::size_t>(row)].substr(3, 43);
    };
    const ScreenRows& before = summaries.front();
    EXPECT_NE(before[1].find(" DH3 Setup "), std::string::npos);
    EXPECT_EQ(before[11].size(), 80u);  // 80 x 11
    const std::vector<std::string> expected{"[A] BBS Type         : (RBBS-PC)                ",
                                            "[B] Com Port         : COM3",
                                            "[C] Caller's Line    : Serial Port /dev/ttyS2",
                                            "[D] BBS Name         : Kestrel Ridge",
                                            "[E] Sysops First Name: Ann",
                                            "[F] Sysops Last Name : Lee",
                                            "[G] Line Mode        : 25 Lines",
                                            "[H] Locked Baud Rate : None",
                                            "[I] Don't Change Anything - Quit And Save"};
    for (int row = 2; row <= 10; ++row) {
        std::string want = expected[static_cast<std::size_t>(row - 2)];
        want.resize(43, ' ');
        EXPECT_EQ(line(before, row), want) << row;
    }
    const ScreenRows& after = summaries.back();
    EXPECT_EQ(line(after, 9).substr(0, 27), "[H] Locked Baud Rate : 9600");
    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LOCKED 9600"), lines.end());
}

TEST_F(SetupDialogueTest, SummaryLettersAskOnlyTheirQuestionAgain) {
    NodeKeys keys;
    keys.bbsType = "5";
    keys.bbsFile = "/bbs/wwiv/chain.txt";
    keys.summary =
        "a\r6\r"  // the BBS type, not the file
        "B\r2\r"
        "C\r2\r"
        "D\rNew Name\r"
        "E\rbILL\r"
        "F\rHOLT\r"
        "G\r1\r"
        "H\r2400\r"
        "x\r\r"  // anything but A to I is asked again
        "\x1b"   // so is Escape
        "i\r";
    TypeLocal("1\r" + keys.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);
    const DoorSession node = ReadBack(1);
    EXPECT_EQ(node.BbsType, kBbsGap);
    EXPECT_EQ(node.BbsFile, "/bbs/wwiv/CHAIN.TXT");  // kept, though it no longer fits the type
    EXPECT_EQ(node.ComPort, 2);
    EXPECT_TRUE(node.InternalComm);
    EXPECT_EQ(node.BbsName, "New Name");
    EXPECT_EQ(node.SysopFirst, "Bill");
    EXPECT_EQ(node.SysopLast, "Holt");
    EXPECT_TRUE(node.FortyThreeLine);
    EXPECT_EQ(node.Locked, 2400);
    EXPECT_EQ(TimesAsked(16, "Please Enter \"FULL\" Path And Filename: "), 1);
    EXPECT_EQ(TimesAsked(15, "What BBS Interface Are You Going To Be Using: "), 2);
}

TEST_F(SetupDialogueTest, APathOrNameTheDoorCouldNotUseIsRefusedAndAskedAgain) {
    const std::string erase(60, '\b');  // the field asked again starts from what was typed
    NodeKeys keys;
    // Nothing, then a blank inside the path; blanks around it are dropped.
    keys.bbsFile = "\r/bbs/my node/door.sys\r" + erase + "  /bbs/node7/door.sys  ";
    keys.sysopFirst = "Mary Ann\r" + erase + "mary-ann";
    keys.sysopLast = "van der berg\r" + erase + "vanderberg";
    TypeLocal("1\r" + keys.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);

    EXPECT_FALSE(ScreensAt(17, "The door needs the full path of the drop file").empty());
    EXPECT_FALSE(
        ScreensAt(17, "No blanks, please: the door reads the path only up to the first blank.").empty());
    const std::string oneWord = "One word, please: the door reads the name only up to the first blank.";
    // Under each name's field, which starts again from what was typed.
    for (const char* prompt :
         {"What Is The Sysop's First Name: Mary Ann", "What Is The Sysop's Last Name: van der berg"}) {
        const std::vector<ScreenRows> refused = ScreensAt(2, oneWord);
        EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [prompt](const ScreenRows& rows) {
            return rows[1].starts_with(prompt);
        })) << prompt;
    }

    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    for (const char* line : {"BBSFILE /bbs/node7/DOOR.SYS", "SYSOPFIRST Mary-ann", "SYSOPLAST Vanderberg"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// The recommended answer, offered first, writes the configuration of a door on standard input and
// output; the serial port that of a door with INTERNAL. Both byte for byte as dh3init always wrote them.
TEST_F(SetupDialogueTest, EachWayOfReachingTheCallerWritesItsConfigurationUnchanged) {
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case& c :
         {Case{"", "DH31-stdio.CFG"}, Case{"1", "DH31-stdio.CFG"}, Case{"2", "DH31-serial.CFG"}}) {
        SCOPED_TRACE(c.typed);
        ResetDoorAndConsole();
        NodeKeys keys;
        keys.bbsType = "6";
        keys.commRoutines = c.typed;
        keys.bbsName = "Kestrelle ][ BBS";
        keys.sysopFirst = "nedro";
        keys.sysopLast = "quillby";
        TypeLocal("1\r" + keys.Typed());
        ASSERT_EQ(RunDialogue(), std::nullopt);
        EXPECT_EQ(ReadFile("DH31.CFG"), testing::ReadFixture(c.written));
    }
}

TEST_F(SetupDialogueTest, OutOfRangeNumbersAreRefusedAndAskedAgain) {
    NodeKeys keys;
    keys.comPort = "5\rx3";
    keys.commRoutines = "3\rx2";
    keys.lockedBaud = "40000\rx9600";
    keys.lineMode = "0\rx1";
    TypeLocal("0\rx1\r" + keys.Typed());
    ASSERT_EQ(RunDialogue(), std::nullopt);
    EXPECT_FALSE(ScreensAt(2, "Invalid number. Press any key...").empty());  // under the lines field
    EXPECT_FALSE(ScreensAt(7, "Invalid number. Press any key...").empty());  // under the locked rate
    EXPECT_FALSE(std::filesystem::exists(directory / "DH32.CFG"));
    const DoorSession node = ReadBack(1);
    EXPECT_EQ(node.ComPort, 3);
    EXPECT_TRUE(node.InternalComm);
    EXPECT_EQ(node.Locked, 9600);
    EXPECT_TRUE(node.FortyThreeLine);
}

TEST_F(SetupDialogueTest, EscapeInAnyQuestionAbortsAndKeepsFinishedNodes) {
    // Escape after this many of node 2's answers: every question in turn, then one asked again
    // from the summary.
    const std::vector<std::string> answers = NodeKeys{}.Answers();
    std::vector<std::string> cases;
    std::string keys;
    for (const std::string& answer : answers) {
        cases.push_back(keys + "\x1b");
        keys += answer + "\r";
    }
    cases.push_back(keys + "C\r\x1b");
    for (const std::string& node2 : cases) {
        ResetDoorAndConsole();
        for (const char* name : {"DH31.CFG", "DH31.BAT", "DH31.sh"}) {
            std::filesystem::remove(directory / name);
        }
        TypeLocal("2\r" + NodeKeys{}.Typed() + node2);
        EXPECT_EQ(RunDialogue(), 0) << node2.size();
        EXPECT_TRUE(Exists("DH31.CFG"));
        EXPECT_TRUE(Exists("DH31.BAT"));
        EXPECT_FALSE(Exists("DH32.CFG"));
        EXPECT_FALSE(Exists("DH32.BAT"));
        EXPECT_FALSE(Exists("DH32.sh"));
        EXPECT_EQ(Row(1), "Escape Pressed, DH3_INIT: Aborted!") << node2.size();
        for (int row = 2; row <= 23; ++row) EXPECT_EQ(Row(row), "") << node2.size() << " row " << row;
    }
}

TEST_F(SetupDialogueTest, EscapeAtTheNumberOfLinesWritesNothing) {
    TypeLocal("\x1b");
    EXPECT_EQ(RunDialogue(), 0);
    EXPECT_EQ(Row(1), "Escape Pressed, DH3_INIT: Aborted!");
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(SetupDialogueTest, KeysThatEndAtTheSummaryAbort) {
    NodeKeys node;
    node.summary = "";  // the input ends where the summary waits for a choice
    TypeLocal("1\r" + node.Typed());
    keys->closeWhenEmpty = true;
    EXPECT_EQ(RunDialogue(), 0);
    EXPECT_EQ(Row(1), "Escape Pressed, DH3_INIT: Aborted!");
    EXPECT_FALSE(Exists("DH31.CFG"));
}

TEST_F(SetupDialogueTest, AWindowThatCannotOpenEndsWithTheMemoryMessage) {
    Console().Screen.Write("under");
    DialogWindow window(Console().Screen);
    ASSERT_TRUE(window.Open(1, 1, 30, 12, "BBS Selection"));
    EXPECT_EQ(Ended([&window] { AbortOutOfMemory(&window); }), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(Row(1).starts_with("DH3_INIT: "));
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "Error Message: Out Of Memory");
    EXPECT_EQ(Row(4), "");
}

}  // namespace
}  // namespace dh3
