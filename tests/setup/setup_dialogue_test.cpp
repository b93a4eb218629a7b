// The setup dialogue, driven by the sysop's scripted keys: what each question shows, the summary,
// Escape, refused numbers, and the files written for every node.

#include "setup/setup_dialogue.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "door/drop_file_formats.h"
#include "platform/local_console.h"
#include "tests/setup/setup_dialogue_fixture.h"

namespace dh3 {
namespace {

using testing::NodeKeys;
using testing::ScreenRows;

// Adds two helpers to SetupTest that every test below uses. The files the dialogue writes are
// looked for in the fixture's directory, the same place that ReadFile and CrLfLines read from.
class SetupDialogueTest : public testing::SetupTest {
  protected:
    // Runs the dialogue with no start arguments. nullopt means it returned normally; a number is
    // the code of the ProgramExit it threw. Escape gives 0 in the tests below.
    std::optional<int> RunDialogue() {
        return Ended([] { RunSetupDialogue(); });
    }
    // The path is taken relative to the fixture's directory, not to whatever the current path
    // happens to be.
    bool Exists(const std::string& name) const { return std::filesystem::exists(directory / name); }
};

TEST_F(SetupDialogueTest, ThreeLinesWriteTheFilesOfNodesOneToThree) {
    NodeKeys first, second, third;
    first.commRoutines = "2";
    first.comPort = "3";
    second.commRoutines = "2";
    second.comPort = "4";
    // The keys start with "3\r", because DialogueKeys puts the node count first. The empty names
    // follow, then each node's answers. The first and second nodes also get the com port and the
    // (empty) locked-rate answers, because their commRoutines ends in "2".
    TypeLocal(testing::DialogueKeys({first, second, third}));
    EXPECT_EQ(RunDialogue(), std::nullopt);

    // Each node gets its configuration, a DOS batch file and a shell script. The configuration's
    // first line names the file and its node, for example "DH32.CFG - Node 2".
    for (int node = 1; node <= 3; ++node) {
        const std::string n = std::to_string(node);
        EXPECT_TRUE(Exists("DH3" + n + ".CFG")) << node;
        EXPECT_TRUE(Exists("DH3" + n + ".BAT")) << node;
        EXPECT_TRUE(Exists("DH3" + n + ".sh")) << node;
        EXPECT_EQ(CrLfLines("DH3" + n + ".CFG").front(), "DH3" + n + ".CFG - Node " + n);
    }
    // The number of lines typed bounds the nodes written, so a fourth node's file must not appear.
    EXPECT_FALSE(Exists("DH34.CFG"));
    EXPECT_EQ(ReadBack(1).ComPort, 3);
    EXPECT_EQ(ReadBack(2).ComPort, 4);
    // Node three took every offered value. It reads back COM port 1 and no INTERNAL, because it
    // was never asked the serial questions.
    EXPECT_EQ(ReadBack(3).ComPort, 1);
    EXPECT_TRUE(ReadBack(1).InternalComm);
    EXPECT_TRUE(ReadBack(2).InternalComm);
    EXPECT_FALSE(ReadBack(3).InternalComm);

    // Each line is checked without its CR LF, which CrLfLines requires and strips. The node number
    // follows the program name, as in "DH3 2" for node 2.
    const std::vector<std::string> batch{"@ECHO OFF",
                                         "ECHO !! Example Batch File !!",
                                         "ECHO -------------------------------",
                                         "ECHO -------------------------------",
                                         "CD\\DH3",
                                         "DH3 2",
                                         "CD\\"};
    EXPECT_EQ(CrLfLines("DH32.BAT"), batch);

    // Unlike the CR LF files, the script must use Unix line ends only; the check further down
    // requires that it holds no CR at all.
    const std::string script = ReadFile("DH32.sh");
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n"));
    // The script changes into the directory the dialogue ran in, quoted, and stops if that fails.
    EXPECT_NE(script.find("\ncd '" + std::filesystem::current_path().string() + "' || exit 1\n"),
              std::string::npos);
    // The door beside the running program, whatever directory the BBS starts the script in.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    // /proc/self/exe is the running test program on Linux. The "dh3" beside it is the expected
    // door. It is run with the node number and the BBS's own arguments passed on through "$@".
    EXPECT_TRUE(script.ends_with("\nexec '" + (program.parent_path() / "dh3").string() + "' 2 \"$@\"\n"))
        << script;
    EXPECT_EQ(script.find('\r'), std::string::npos);
    // The owner's execute bit must be set so that a BBS can run the script directly.
    const auto permissions = std::filesystem::status(directory / "DH32.sh").permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);

    // The final screen holds what was shown while writing the last node, so row 1 names node 3 and
    // the batch message stands on row 3.
    EXPECT_EQ(Row(1), "Writing Config File for Node 3");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "Creating Sample Batch File...");
}

// Eleven nodes, where node n types n at the BBS selection, so each type number from 1 to 11 is
// tried once.
TEST_F(SetupDialogueTest, EveryBbsTypeIsWrittenAsTheWordTheDoorReads) {
    struct Case {
        const char* word;
        int code;
    };
    // By the number typed, 1 to 11: the packages of today, then the DOS ones.
    const Case cases[] = {{"DOOR32", kBbsDoor32},
                          {"GAP", kBbsGap},
                          {"QUICK", kBbsDorinfo},
                          {"RBBS", kBbsDorinfo},
                          {"PCB14", kBbsPcb14},
                          {"PCB12", kBbsPcb12},
                          {"WWIV", kBbsWwiv},
                          {"SPITFIRE", kBbsSpitfire},
                          {"WILDCAT", kBbsWildcat},
                          {"PHOENIX", kBbsPhoenix},
                          {"GT", kBbsGt}};
    // The count of cases, 11, sets both the number of nodes typed and the range checked below.
    const int types = static_cast<int>(std::size(cases));
    std::vector<NodeKeys> nodes(static_cast<std::size_t>(types));
    for (int type = 0; type < types; ++type)
        nodes[static_cast<std::size_t>(type)].bbsType = std::to_string(type + 1);
    TypeLocal(testing::DialogueKeys(nodes));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    for (int type = 0; type < types; ++type) {
        const int node = type + 1;  // node 10 writes DH310.CFG
        // The word is looked for as a whole "BBSTYPE <word>" line. QUICK and RBBS both read back
        // as kBbsDorinfo, so only the written word tells them apart.
        const std::vector<std::string> lines = CrLfLines("DH3" + std::to_string(node) + ".CFG");
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("BBSTYPE ") + cases[type].word),
                  lines.end())
            << type;
        EXPECT_EQ(ReadBack(node).BbsType, cases[type].code) << type;
    }
}

// The default node keys leave bbsType empty, so the BBS selection is answered by Enter alone and
// takes the offered 1.
TEST_F(SetupDialogueTest, TheBbsSelectionOffersThePackagesOfTodayFirstAndDoor32ByDefault) {
    NodeKeys node;  // Enter alone at the BBS selection
    node.bbsFile = "/sbbs/node1/door32.sys";
    TypeLocal(testing::DialogueKeys({node}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    // The first screen with this prompt on row 20 is the first wait at the selection, taken before
    // any key is typed there.
    const std::vector<ScreenRows> selection = ScreensAt(20, "What BBS Interface Are You Going To Be Using: ");
    ASSERT_FALSE(selection.empty());
    const ScreenRows& rows = selection.front();
    EXPECT_NE(rows[1].find(" BBS Selection - Node 1 "), std::string::npos) << rows[1];
    // The field shows the offered "1", which is the value Enter takes.
    EXPECT_EQ(rows[20], "What BBS Interface Are You Going To Be Using: 1");
    // Drops the two leading columns (the frame and a blank), then the trailing blanks and frame
    // bytes. A line like " 1 = DOOR32.SYS ..." then compares as typed in the list below.
    auto text = [&rows](int row) {
        std::string line = rows[static_cast<std::size_t>(row)].substr(2);
        line.erase(line.find_last_not_of(" \xba") + 1);
        return line;
    };
    const std::vector<std::string> expected{
        "BBS packages of today:",
        " 1 = DOOR32.SYS    (DOOR32)   Mystic, ENiGMA\xab, Synchronet, WWIV, Magicka",
        " 2 = DOOR.SYS      (GAP)      any BBS (GAP is the DOS BBS it began with)",
        "",
        "DOS BBS packages, run in an emulator:",
        " 3 = DORINFOx.DEF  (QUICK)    QuickBBS, Remote Access",
        " 4 = DORINFOx.DEF  (RBBS)     RBBS-PC",
        " 5 = PCBOARD.SYS   (PCB14)    PCBoard 14.x",
        " 6 = PCBOARD.SYS   (PCB12)    PCBoard 12.x",
        " 7 = CHAIN.TXT     (WWIV)     WWIV's own file",
        " 8 = SFDOORS.DAT   (SPITFIRE) Spitfire",
        " 9 = CALLINFO.BBS  (WILDCAT)  Wildcat!",
        "10 = INFO.BBS      (PHOENIX)  Phoenix",
        "11 = GTUSER.BBS    (GT)       GT Power",
        "",
        "The word in brackets is the BBSTYPE that DH31.CFG gets.",
    };
    for (std::size_t line = 0; line < expected.size(); ++line)
        EXPECT_EQ(text(static_cast<int>(line) + 2), expected[line]);
    // The bottom-left corner sits on row 18, the selection window's last row. This matches the
    // height of 18 given for it in the window test further down.
    EXPECT_EQ(rows[18].substr(0, 1), "\xc8");

    // The path question's help follows the type just chosen: type 1 names DOOR32.SYS, both in its
    // note and in its example.
    const std::vector<ScreenRows> path = ScreensAt(8, "Please Enter");
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.front()[3].find("(the DOOR32.SYS your BBS writes for node 1)"), std::string::npos);
    EXPECT_NE(path.front()[5].find("Example: /sbbs/node1/DOOR32.SYS"), std::string::npos);
    // Enter at the selection is written to the file as the DOOR32 word.
    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BBSTYPE DOOR32"), lines.end());
}

TEST_F(SetupDialogueTest, AnswersAreWrittenInOrderAndReadBackByTheDoor) {
    NodeKeys gt;
    gt.bbsType = "11";
    gt.bbsFile = "/dos/gt/gtuser.bbs";
    gt.commRoutines = "2";
    gt.comPort = "4";
    gt.lockedBaud = "19200";
    gt.lineMode = "1";
    gt.maxTime = "90";
    NodeKeys plain;  // every offered value
    // The double blank in the BBS name is kept as typed. The sysop's names are written with only
    // their first letter in upper case, so "jOHN" becomes "John".
    testing::NamesKeys names{"The Dusty  Saloon", "jOHN", "mcDONALD"};
    TypeLocal(testing::DialogueKeys({gt, plain}, names));
    ASSERT_EQ(RunDialogue(), std::nullopt);

    // Returns the lines after the rule of 77 dashes, which are the settings. When there is no
    // rule, both ends of the range are end(), so the result is empty and the comparison fails.
    auto settings = [this](int node) {
        const std::vector<std::string> lines = CrLfLines("DH3" + std::to_string(node) + ".CFG");
        auto rule = std::find(lines.begin(), lines.end(), std::string(77, '-'));
        EXPECT_NE(rule, lines.end());
        return std::vector<std::string>(rule == lines.end() ? rule : rule + 1, lines.end());
    };
    // These lines open the settings of every node with fixed values, before any answer is written.
    const std::vector<std::string> common{"STATUS ON",    "STATBACK 1",   "STATFORE 15",
                                          "FOREGROUND 7", "BACKGROUND 0", "ENDCHAT Thanks for chatting!"};
    std::vector<std::string> expectedGt = common;
    // The serial answers leave INTERNAL, 43LINE and 25EXIT uncommented. The Linux path keeps its
    // folders as typed, and only the file name is upper-cased.
    for (const char* line : {"BBSTYPE GT", "BBSFILE /dos/gt/GTUSER.BBS", "COMPORT 4", ";",
                             "; You are using DH3's Internal Direct Comm Routines",
                             "; To switch over to fossil comment the line below.", "; ||", "; ||", "; \\/",
                             "INTERNAL", ";", "LOCKED 19200", "BBSNAME The Dusty  Saloon", "SYSOPFIRST John",
                             "SYSOPLAST Mcdonald", "43LINE", "25EXIT", "MAXTIME 90"}) {
        expectedGt.push_back(line);
    }
    EXPECT_EQ(settings(1), expectedGt);
    std::vector<std::string> expectedPlain = common;
    // With every offered value, the serial and tall-screen keywords are written but commented out
    // with ";". COMPORT 1 and LOCKED 0 are still written, although neither was asked.
    for (const char* line : {"BBSTYPE DOOR32", "BBSFILE /bbs/node1/DOOR.SYS", "COMPORT 1", ";",
                             "; You are using a fossil driver, to use the internal comm routines",
                             "; in BBS DH3 uncomment the line below.", "; ||", "; ||", "; \\/", ";INTERNAL",
                             ";", "LOCKED 0", "BBSNAME The Dusty  Saloon", "SYSOPFIRST John",
                             "SYSOPLAST Mcdonald", ";43LINE", ";25EXIT", "MAXTIME 60"}) {
        expectedPlain.push_back(line);
    }
    EXPECT_EQ(settings(2), expectedPlain);

    // Reading back through ApplyNodeConfig proves the door takes the written values. The
    // ";"-prefixed keywords of node 2 leave InternalComm and FortyThreeLine off.
    const DoorSession first = ReadBack(1);
    EXPECT_EQ(first.BbsType, kBbsGt);
    EXPECT_EQ(first.BbsFile, "/dos/gt/GTUSER.BBS");
    EXPECT_EQ(first.ComPort, 4);
    EXPECT_TRUE(first.InternalComm);
    EXPECT_EQ(first.Locked, 19200);
    EXPECT_EQ(first.BbsName, "The Dusty  Saloon");
    EXPECT_EQ(first.SysopFirst, "John");
    EXPECT_EQ(first.SysopLast, "Mcdonald");
    EXPECT_TRUE(first.FortyThreeLine);
    EXPECT_TRUE(first.TwentyFiveExit);
    EXPECT_EQ(first.MaxTime, 90);
    EXPECT_TRUE(first.StatusOn);
    EXPECT_EQ(first.StatFore, 15);
    EXPECT_EQ(first.StatBack, 1);
    EXPECT_EQ(first.EndChat, "Thanks for chatting!");

    const DoorSession second = ReadBack(2);
    EXPECT_EQ(second.BbsType, kBbsDoor32);
    EXPECT_EQ(second.ComPort, 1);
    EXPECT_FALSE(second.InternalComm);
    EXPECT_EQ(second.Locked, 0);
    EXPECT_EQ(second.BbsName, "The Dusty  Saloon");
    EXPECT_EQ(second.SysopLast, "Mcdonald");
    EXPECT_FALSE(second.FortyThreeLine);
    EXPECT_FALSE(second.TwentyFiveExit);
    EXPECT_EQ(second.MaxTime, 60);
}

TEST_F(SetupDialogueTest, TheGuideAboveTheSettingsIsCommentForTheDoor) {
    TypeLocal(testing::DialogueKeys({NodeKeys{}}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[1], ";");
    EXPECT_EQ(lines[2], ";DH3 Door Control file, created by dh3init.");
    EXPECT_EQ(lines[3], ";Modify to your needs.");
    EXPECT_EQ(lines[4], ";" + std::string(56, '-'));
    auto rule = std::find(lines.begin(), lines.end(), std::string(77, '-'));
    ASSERT_NE(rule, lines.end());
    // The guide ends with a lone ";" just above the rule that separates it from the settings.
    EXPECT_EQ(*(rule - 1), ";");
    std::string guide;
    // Every line from the second up to the rule must be a comment and fit within 79 columns. The
    // lines are gathered here so the keyword checks can search them.
    for (auto line = lines.begin() + 1; line != rule; ++line) {
        EXPECT_TRUE(line->starts_with(";")) << *line;
        EXPECT_LE(line->size(), 79u) << *line;
        guide += *line + "\n";
    }
    for (const char* keyword :
         {"SYSOPFIRST",      "SYSOPLAST", "BBSNAME",  "MONO",      "BBSTYPE",    "BBSFILE",
          "COMPORT",         "STATUS",    "STATFORE", "STATBACK",  "FOREGROUND", "BACKGROUND",
          "43LINE",          "25EXIT",    "ENDCHAT",  "REMAPFORE", "REMAPBACK",  "/sbbs/node1/DOOR.SYS",
          "REMAPFORE 14 15", "15 White",  "MAXTIME"}) {
        EXPECT_NE(guide.find(keyword), std::string::npos) << keyword;
    }
    // Every word the door takes behind BBSTYPE, each named in the guide's list of drop files.
    const std::size_t list = guide.find("; BBSTYPE <type>");
    // The slice runs from the guide's BBSTYPE entry up to its BBSFILE entry, where the drop-file
    // words are listed.
    const std::string types = guide.substr(list, guide.find("; BBSFILE <path>") - list);
    for (const DropFileFormat& format : DropFileFormats()) {
        const std::string word = format.Word;
        // Formats without a word have no BBSTYPE keyword to name and are skipped.
        if (word.empty()) continue;
        // A blank or a comma must stand on each side of the word, so a word found only inside a
        // longer one does not count.
        const std::regex named("[ ,]" + word + "[ ,]");
        EXPECT_TRUE(std::regex_search(types, named)) << word << " in\n" << types;
    }
    // Read alone, the first line, the guide and the rule change no setting.
    std::string head;
    // The head is rejoined with CR LF, as the file holds it, and runs through the rule itself.
    for (auto line = lines.begin(); line <= rule; ++line) head += *line + "\r\n";
    DoorSession session;
    ApplyNodeConfig(head, session);
    // A default-constructed session is the baseline, so any setting the head changed would show up
    // as a difference.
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
        std::vector<std::pair<int, std::string>> texts;  // row, text at window column 3 (or at column 1)
    };
    // The three name questions open no window, so row 2 stays empty and their texts start at
    // column 1.
    const std::vector<Question> questions{
        {1, "What Is Your BBS Name: ", "", 0, 0, {{4, "The same for every node."}}},
        {1,
         "What Is The Sysop's First Name: ",
         "",
         0,
         0,
         {{4, "The same for every node; \"dh3 /S\" logs you in under your name."}}},
        {1, "What Is The Sysop's Last Name: ", "", 0, 0, {{4, "The same for every node;"}}},
        {20, "What BBS Interface Are You Going To Be Using: ", "BBS Selection - Node 1", 80, 18, {}},
        {8,
         "Please Enter \"FULL\" Path And Filename: ",
         "BBS Path - Node 1",
         64,
         6,
         {{2, "Full Path and Filename to your BBS file"},
          {3, "(the CALLINFO.BBS your BBS writes for node 1)"},
          {5, "Example: /dos/wildcat/CALLINFO.BBS"}}},
        {7,
         "How Does The Caller Reach The Door: ",
         "Caller's Line - Node 1",
         75,
         5,
         {{2, "1. The BBS connects the caller on standard input/output or a socket"},
          {3, "   (recommended: the way Linux BBSes run their doors)"},
          {4, "2. The door drives a serial port, /dev/ttyS0 to /dev/ttyS3, itself"}}},
        {8,
         "What Comport Will You Be Using: ",
         "Com Port - Node 1",
         30,
         6,
         {{2, "COM1  /dev/ttyS0"},
          {3, "COM2  /dev/ttyS1"},
          {4, "COM3  /dev/ttyS2"},
          {5, "COM4  /dev/ttyS3"}}},
        {6,
         "Locked Baud Rate (0=None): ",
         "Locked Bauds - Node 1",
         80,
         4,
         {{2, "Please enter the locked baud rate you wish to use.  If you don't"},
          {3, "wish to use a locked baud rate then enter a 0."}}},
        {9,
         "What Mode Will You Be Running DH3 In: ",
         "Mode Select - Node 1",
         80,
         7,
         {{2, "1. Run DH3 in EGA43/VGA50 Line Mode"},
          {3, "2. Run DH3 in normal 25 Line Mode"},
          {5, "This concerns only the sysop's local screen, as in a local visit"},
          {6, "(dh3 /L); callers always get 25 lines."}}},
        {6,
         "Longest Visit In Minutes: ",
         "Longest Visit - Node 1",
         75,
         4,
         {{2, "The most minutes a caller gets for one visit, even when the BBS"},
          {3, "grants more (MAXTIME). Without it the door allows 60."}}},
        {15, "Your Choice: ", "DH3 Setup - Node 1", 80, 13, {}},
    };
    // Type 9 makes the path help name CALLINFO.BBS. The serial answer brings in the com port and
    // locked-rate windows checked in the table.
    NodeKeys keys;
    keys.bbsType = "9";       // Wildcat!
    keys.commRoutines = "2";  // the serial port's questions follow
    TypeLocal(testing::DialogueKeys({keys}));
    ASSERT_EQ(RunDialogue(), std::nullopt);

    // In a directory without configurations, the number of lines is offered as 1.
    ASSERT_FALSE(ScreensAt(1, "How Many Lines Is Your BBS: 1").empty());
    for (const Question& question : questions) {
        const std::vector<ScreenRows> shown = ScreensAt(question.promptRow, question.prompt);
        ASSERT_FALSE(shown.empty()) << question.prompt;
        const ScreenRows& rows = shown.front();
        // For a question without a window, only the empty row 2 and the row starts are checked.
        if (question.title.empty()) {
            EXPECT_EQ(rows[2], "") << question.prompt;
            for (const auto& [row, text] : question.texts) {
                EXPECT_TRUE(rows[static_cast<std::size_t>(row)].starts_with(text)) << question.prompt;
            }
            continue;
        }
        // A window's top frame is row 1 and its bottom is the row equal to its height. Both span
        // its full width, and the title stands between blanks in the top row.
        const std::string& top = rows[1];
        const std::string& bottom = rows[static_cast<std::size_t>(question.height)];
        EXPECT_NE(top.find(" " + question.title + " "), std::string::npos) << question.title;
        ASSERT_EQ(top.size(), static_cast<std::size_t>(question.width)) << question.title;
        EXPECT_EQ(top.front(), '\xc9') << question.title;
        EXPECT_EQ(top.back(), '\xbb') << question.title;
        ASSERT_EQ(bottom.size(), static_cast<std::size_t>(question.width)) << question.title;
        EXPECT_EQ(bottom.front(), '\xc8') << question.title;
        // The texts start at index 2, inside the frame and a blank. A question whose text list is
        // empty is checked only for its frame.
        for (const auto& [row, text] : question.texts) {
            EXPECT_EQ(rows[static_cast<std::size_t>(row)].substr(2, text.size()), text) << question.title;
        }
    }
    // TimesAsked counts only new appearances across the wait screens, so the selection must have
    // come up once however many keys were waited for at it.
    EXPECT_EQ(TimesAsked(20, questions[3].prompt), 1);
}

TEST_F(SetupDialogueTest, TheSerialLinesQuestionsComeOnlyWithTheSerialLine) {
    NodeKeys keys;                        // the BBS connects the caller
    // C reopens the caller's line. The answer 2 then brings the com port (3) and the locked rate
    // (9600). H saves, because the serial summary has two more lines, moving the saving letter
    // from F to H.
    keys.summary = "C\r2\r3\r9600\rH\r";  // then the serial line, from the summary
    TypeLocal(testing::DialogueKeys({keys}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    EXPECT_EQ(TimesAsked(8, "What Comport Will You Be Using: "), 1);
    EXPECT_EQ(TimesAsked(6, "Locked Baud Rate (0=None): "), 1);
    // Without the serial line, the summary's prompt stands on row 13. With it, the prompt moves to
    // row 15, as the next test shows.
    const std::vector<ScreenRows> summaries = ScreensAt(13, "Your Choice: ");
    ASSERT_FALSE(summaries.empty());  // the first summary: five lines and the saving one
    // With no port or rate lines, D is the line mode and F is the saving letter.
    EXPECT_EQ(summaries.front()[5].substr(3, 18), "[D] Line Mode     ");
    EXPECT_EQ(summaries.front()[7].substr(3, 41), "[F] Don't Change Anything - Quit And Save");
    const DoorSession node = ReadBack(1);
    EXPECT_TRUE(node.InternalComm);
    EXPECT_EQ(node.ComPort, 3);
    EXPECT_EQ(node.Locked, 9600);
}

TEST_F(SetupDialogueTest, SummaryShowsTheAnswers) {
    NodeKeys keys;
    keys.bbsType = "4";
    keys.commRoutines = "2";
    keys.comPort = "3";
    // E reopens only the locked rate. 9600 is typed there, then H saves.
    keys.summary = "E\r9600\rH\r";
    TypeLocal(testing::DialogueKeys({keys}, {"Kestrel Ridge", "ann", "LEE"}));
    ASSERT_EQ(RunDialogue(), std::nullopt);

    const std::vector<ScreenRows> summaries = ScreensAt(15, "Your Choice: ");
    // At least two summaries are needed: the first before E, and the last after the rate was
    // changed.
    ASSERT_GE(summaries.size(), 2u);
    auto line = [](const ScreenRows& rows, int row) {
        std::string text = rows[static_cast<std::size_t>(row)].substr(3);
        text.erase(text.find_last_not_of(" \xba") + 1);
        return text;
    };
    const ScreenRows& before = summaries.front();
    EXPECT_NE(before[1].find(" DH3 Setup - Node 1 "), std::string::npos);
    EXPECT_EQ(before[13].size(), 80u);  // 80 x 13
    // Type 4 shows as its drop file and word. COM3 shows as /dev/ttyS2 on the caller's line, a
    // locked rate of 0 shows as None, and the sysop's names show as "Ann Lee".
    const std::vector<std::string> expected{
        "[A] BBS Type         : DORINFOx.DEF (RBBS)",
        "[B] Drop File        : /bbs/node1/DOOR.SYS",
        "[C] Caller's Line    : Serial Port /dev/ttyS2",
        "[D] Com Port         : COM3",
        "[E] Locked Baud Rate : None",
        "[F] Line Mode        : 25 Lines",
        "[G] Longest Visit    : 60 Minutes",
        "[H] Don't Change Anything - Quit And Save",
        "",
        "    BBS Name         : Kestrel Ridge",
        "    Sysop            : Ann Lee   (both the same for every node)"};
    // Rows 2 to 12 map to expected[0] to expected[10].
    for (int row = 2; row <= 12; ++row)
        EXPECT_EQ(line(before, row), expected[static_cast<std::size_t>(row - 2)]) << row;
    // The last summary shows the rate typed after E.
    EXPECT_EQ(line(summaries.back(), 6), "[E] Locked Baud Rate : 9600");
    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LOCKED 9600"), lines.end());
}

TEST_F(SetupDialogueTest, SummaryLettersAskOnlyTheirQuestionAgain) {
    NodeKeys keys;
    keys.bbsType = "7";
    keys.bbsFile = "/bbs/wwiv/chain.txt";
    // Letters are taken in either case. Each letter asks only its own question, so after C the
    // port and the rate follow because the answer is the serial line.
    keys.summary =
        "a\r2\r"           // the BBS type, not the file
        "C\r2\r3\r2400\r"  // the serial line, with its port and rate
        "D\r4\r"
        "F\r1\r"
        "G\r45\r"
        "x\r\rI\r"  // anything but A to H is asked again
        "\x1b"      // so is Escape
        "h\r";
    TypeLocal(testing::DialogueKeys({keys}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    const DoorSession node = ReadBack(1);
    // After A with 2, the type is GAP. D with 4, F with 1 and G with 45 give the port, the tall
    // mode and the visit length checked below.
    EXPECT_EQ(node.BbsType, kBbsGap);
    EXPECT_EQ(node.BbsFile, "/bbs/wwiv/CHAIN.TXT");  // kept, though it no longer fits the type
    EXPECT_EQ(node.ComPort, 4);
    EXPECT_TRUE(node.InternalComm);
    EXPECT_EQ(node.Locked, 2400);
    EXPECT_TRUE(node.FortyThreeLine);
    EXPECT_EQ(node.MaxTime, 45);
    // The path is asked only in the first pass. The selection is asked then and again after A. The
    // com port is asked after C and again after D, since the first pass was not serial.
    EXPECT_EQ(TimesAsked(8, "Please Enter \"FULL\" Path And Filename: "), 1);
    EXPECT_EQ(TimesAsked(20, "What BBS Interface Are You Going To Be Using: "), 2);
    EXPECT_EQ(TimesAsked(8, "What Comport Will You Be Using: "), 2);

    // B asks the path again, offered whole: what is typed replaces it.
    ResetDoorAndConsole();
    // Removing the file keeps the second run from starting its answers from the first run's
    // configuration.
    std::filesystem::remove(directory / "DH31.CFG");
    NodeKeys again;
    // The default path typed in the first pass is offered again after b. Typing a new one replaces
    // it, and F saves because the line is not serial.
    again.summary = "b\r/bbs/node2/door.sys\rF\r";
    TypeLocal(testing::DialogueKeys({again}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    EXPECT_EQ(ReadBack(1).BbsFile, "/bbs/node2/DOOR.SYS");
}

TEST_F(SetupDialogueTest, APathOrNameTheDoorCouldNotUseIsRefusedAndAskedAgain) {
    // Sixty backspaces are more than any refused answer here is long, so the re-offered field is
    // emptied before the next try.
    const std::string erase(60, '\b');  // the field asked again starts from what was typed
    NodeKeys keys;
    // Nothing, a blank inside the path, a path that is not a full one; blanks around it are dropped.
    keys.bbsFile =
        "\r/bbs/my node/door.sys\r" + erase + "node7/door.sys\r" + erase + "  /bbs/node7/door.sys  ";
    testing::NamesKeys names;
    names.sysopFirst = "Mary Ann\r" + erase + "mary-ann";
    names.sysopLast = "van der berg\r" + erase + "vanderberg";
    TypeLocal(testing::DialogueKeys({keys}, names));
    ASSERT_EQ(RunDialogue(), std::nullopt);

    for (const char* refusal :
         {"The door needs the full path of the drop file",
          "No blanks, please: the door reads the path only up to the first blank.",
          "A full path, please, starting with /: the door runs in the game directory."}) {
        // Each refusal appears on row 9, just under the path prompt on row 8.
        EXPECT_FALSE(ScreensAt(9, refusal).empty()) << refusal;
    }
    const std::string oneWord = "One word, please: the door reads the name only up to the first blank.";
    // Under each name's field, which starts again from what was typed.
    for (const char* prompt :
         {"What Is The Sysop's First Name: Mary Ann", "What Is The Sysop's Last Name: van der berg"}) {
        // The one-word refusal appears on row 2, under a name prompt on row 1 that still shows the
        // refused name.
        const std::vector<ScreenRows> refused = ScreensAt(2, oneWord);
        EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [prompt](const ScreenRows& rows) {
            return rows[1].starts_with(prompt);
        })) << prompt;
    }

    const std::vector<std::string> lines = CrLfLines("DH31.CFG");
    // Only the file name in the path is upper-cased, and each name keeps only its first letter
    // capital, as in "Mary-ann".
    for (const char* line : {"BBSFILE /bbs/node7/DOOR.SYS", "SYSOPFIRST Mary-ann", "SYSOPLAST Vanderberg"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// The recommended answer, offered first, writes the configuration of a door on standard input and
// output; the serial port that of a door with INTERNAL. Both byte for byte.
TEST_F(SetupDialogueTest, EachWayOfReachingTheCallerWritesItsConfigurationUnchanged) {
    struct Case {
        const char* typed;
        const char* written;
    };
    // An empty answer takes the recommended "1", so both write the same stdio file. "2" writes the
    // serial one.
    for (const Case& c :
         {Case{"", "DH31-stdio.CFG"}, Case{"1", "DH31-stdio.CFG"}, Case{"2", "DH31-serial.CFG"}}) {
        // Labels the failures of each case with the answer typed for the caller's line.
        SCOPED_TRACE(c.typed);
        ResetDoorAndConsole();
        NodeKeys keys;
        keys.bbsType = "2";
        keys.commRoutines = c.typed;
        TypeLocal(testing::DialogueKeys({keys}, {"Kestrelle ][ BBS", "nedro", "quillby"}));
        ASSERT_EQ(RunDialogue(), std::nullopt);
        // The whole file is compared with a file of tests/data/setup, so any byte written
        // differently fails.
        EXPECT_EQ(ReadFile("DH31.CFG"), testing::ReadFixture(c.written));
    }
}

TEST_F(SetupDialogueTest, OutOfRangeNumbersAreRefusedAndAskedAgain) {
    NodeKeys keys;
    // Each refused number is followed by "x", the key that dismisses "Invalid number. Press any
    // key...", then by the next try. Here 12 and 0 are refused and 11 is taken.
    keys.bbsType = "12\rx0\rx11";
    keys.commRoutines = "3\rx2";
    keys.comPort = "5\rx3";
    keys.lockedBaud = "40000\rx9600";
    keys.lineMode = "0\rx1";
    keys.maxTime = "1441\rx0\rx1440";
    // Zero lines is refused first. The "x" dismisses the message, and then the node count from
    // DialogueKeys follows.
    TypeLocal("0\rx" + testing::DialogueKeys({keys}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    // The refusal for the lines appears on row 2, under the lines prompt on row 1.
    EXPECT_FALSE(ScreensAt(2, "Invalid number. Press any key...").empty());  // under the lines field
    // Under the locked rate and under the longest visit.
    for (const char* prompt : {"Locked Baud Rate (0=None): ", "Longest Visit In Minutes: "}) {
        // Both the locked-rate and the longest-visit prompts stand on row 6, so their refusals
        // appear on row 7.
        const std::vector<ScreenRows> refused = ScreensAt(7, "Invalid number. Press any key...");
        EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [prompt](const ScreenRows& rows) {
            return rows[6].starts_with(prompt);
        })) << prompt;
    }
    // The refused 0 lines leaves the count at the one node typed after it.
    EXPECT_FALSE(std::filesystem::exists(directory / "DH32.CFG"));
    const DoorSession node = ReadBack(1);
    EXPECT_EQ(node.ComPort, 3);
    EXPECT_TRUE(node.InternalComm);
    EXPECT_EQ(node.Locked, 9600);
    EXPECT_TRUE(node.FortyThreeLine);
    EXPECT_EQ(node.BbsType, kBbsGt);
    // 1440 is taken while 1441 and 0 are refused, and 40000 was refused for the rate.
    EXPECT_EQ(node.MaxTime, 1440);
}

TEST_F(SetupDialogueTest, EscapeInAnyQuestionAbortsAndKeepsFinishedNodes) {
    // Escape after this many of node 2's answers: every question in turn (the serial line's
    // included), then one asked again from the summary.
    NodeKeys serial;
    serial.commRoutines = "2";
    const std::vector<std::string> answers = serial.Answers();
    std::vector<std::string> cases;
    std::string keys;
    // Each case puts Escape after one more answer than the last, so every one of node 2's seven
    // serial questions is interrupted in turn.
    for (const std::string& answer : answers) {
        cases.push_back(keys + "\x1b");
        keys += answer + "\r";
    }
    // The last case answers everything, then reopens the caller's line from the summary and
    // escapes there.
    cases.push_back(keys + "C\r\x1b");
    for (const std::string& node2 : cases) {
        ResetDoorAndConsole();
        for (const char* name : {"DH31.CFG", "DH31.BAT", "DH31.sh"}) {
            std::filesystem::remove(directory / name);
        }
        // Two lines are typed. Node 1 takes every offered value and saves with F, then node 2's
        // keys follow.
        TypeLocal("2\r" + testing::NamesKeys{}.Typed() + NodeKeys{}.Typed() + node2);
        // The abort ends the program with code 0, through ProgramExit.
        EXPECT_EQ(RunDialogue(), 0) << node2.size();
        EXPECT_TRUE(Exists("DH31.CFG"));
        EXPECT_TRUE(Exists("DH31.BAT"));
        EXPECT_TRUE(Exists("DH31.sh"));
        EXPECT_FALSE(Exists("DH32.CFG"));
        EXPECT_FALSE(Exists("DH32.BAT"));
        EXPECT_FALSE(Exists("DH32.sh"));
        EXPECT_EQ(Row(1), "Escape Pressed, DH3_INIT: Aborted!") << node2.size();
        // Every row below the abort message must be blank, so nothing of the dialogue's windows
        // remains on screen.
        for (int row = 2; row <= 23; ++row) EXPECT_EQ(Row(row), "") << node2.size() << " row " << row;
    }
}

TEST_F(SetupDialogueTest, EscapeBeforeTheFirstNodeWritesNothing) {
    // At the number of lines, and at each of the names asked for every node.
    for (const char* keys : {"\x1b", "1\r\x1b", "1\rSaloon\r\x1b", "1\rSaloon\rann\r\x1b"}) {
        ResetDoorAndConsole();
        TypeLocal(keys);
        EXPECT_EQ(RunDialogue(), 0) << keys;
        EXPECT_EQ(Row(1), "Escape Pressed, DH3_INIT: Aborted!");
        // Nothing at all is written: the directory stays empty.
        EXPECT_TRUE(std::filesystem::is_empty(directory)) << keys;
    }
}

TEST_F(SetupDialogueTest, KeysThatEndAtTheSummaryAbort) {
    NodeKeys node;
    // An empty string, unlike nullopt, keeps Typed from adding the saving letter.
    node.summary = "";  // the input ends where the summary waits for a choice
    TypeLocal(testing::DialogueKeys({node}));
    // The input closes once its keys run out. The dialogue treats the wait at the summary like
    // Escape and writes nothing.
    keys->closeWhenEmpty = true;
    EXPECT_EQ(RunDialogue(), 0);
    EXPECT_EQ(Row(1), "Escape Pressed, DH3_INIT: Aborted!");
    EXPECT_FALSE(Exists("DH31.CFG"));
}

// A sysop who runs dh3init again to change one setting finds every answer where he left it: Enter
// through the whole dialogue writes the files as they were, his own lines included.
TEST_F(SetupDialogueTest, ExistingConfigurationsOfferEveryAnswerAgain) {
    NodeAnswers serial;
    serial.BbsType = 11;
    serial.BbsFile = "/dos/gt/GTUSER.BBS";
    serial.ComPort = 3;
    serial.CommRoutines = kCommSerialPort;
    serial.LockedBaud = 19200;
    serial.BbsName = "Kestrel Ridge";
    serial.SysopFirst = "Nedra";
    serial.SysopLast = "Quill";
    serial.LineMode = kLineModeTall;
    serial.MaxTime = 45;
    // These are settings the dialogue does not ask about. They must be written back as they stood.
    serial.OtherSettings = {"MONO", "INACTIVE 10", "STATUS OFF"};
    NodeAnswers stdio = serial;
    stdio.BbsType = 1;
    stdio.BbsFile = "/sbbs/node2/DOOR32.SYS";
    stdio.CommRoutines = kCommByBbs;
    stdio.LineMode = kLineModeNormal;
    stdio.OtherSettings.clear();
    // The files are written as NodeConfigText lays them out, so an unchanged dialogue must
    // reproduce them byte for byte.
    WriteFile("DH31.CFG", NodeConfigText(1, serial));
    WriteFile("DH32.CFG", NodeConfigText(2, stdio));
    const std::string first = ReadFile("DH31.CFG"), second = ReadFile("DH32.CFG");

    // Four Enters cover the count and the three names. Then come node 1's seven serial questions
    // and H to save, then node 2's five questions and F to save.
    TypeLocal(std::string(4, '\r') + std::string(7, '\r') + "H\r" + std::string(5, '\r') + "F\r");
    ASSERT_EQ(RunDialogue(), std::nullopt);
    EXPECT_EQ(ReadFile("DH31.CFG"), first);
    EXPECT_EQ(ReadFile("DH32.CFG"), second);
    EXPECT_FALSE(Exists("DH33.CFG"));
    const std::vector<ScreenRows> lines = ScreensAt(1, "How Many Lines Is Your BBS: 2");
    ASSERT_FALSE(lines.empty());
    // The notice on row 4 names the range of configurations found.
    EXPECT_EQ(lines.front()[4], "DH31.CFG to DH32.CFG are here: every answer starts from them.");
    EXPECT_FALSE(ScreensAt(1, "What Is Your BBS Name: Kestrel Ridge").empty());
    EXPECT_FALSE(ScreensAt(8, "Please Enter \"FULL\" Path And Filename: /sbbs/node2/DOOR32.SYS").empty());
    EXPECT_FALSE(ScreensAt(6, "Longest Visit In Minutes: 45").empty());
    EXPECT_EQ(ReadBack(1).StatusOn, false);  // the sysop's STATUS OFF still counts
    // The MONO line in the sysop's own settings turns off the local color.
    EXPECT_EQ(ReadBack(1).LocalColor, false);
}

TEST_F(SetupDialogueTest, AnAnswerTypedOverAnOfferedOneReplacesIt) {
    NodeAnswers old;
    old.BbsFile = "/bbs/old/DOOR32.SYS";
    old.BbsName = "Old Saloon";
    old.SysopFirst = "Ann";
    old.SysopLast = "Quills";
    WriteFile("DH31.CFG", NodeConfigText(1, old));
    NodeKeys keys;
    keys.bbsFile = "/bbs/new/door32.sys";
    keys.maxTime = "30";
    // "New Saloon" replaces the offered name. Enter alone keeps "Ann", and one backspace shortens
    // "Quills" to "Quill".
    TypeLocal(testing::DialogueKeys({keys}, {"New Saloon", "", "\b"}));
    ASSERT_EQ(RunDialogue(), std::nullopt);
    const DoorSession node = ReadBack(1);
    EXPECT_EQ(node.BbsFile, "/bbs/new/DOOR32.SYS");
    EXPECT_EQ(node.BbsName, "New Saloon");
    EXPECT_EQ(node.SysopFirst, "Ann");
    EXPECT_EQ(node.SysopLast, "Quill");  // Backspace edits the offered name
    EXPECT_EQ(node.MaxTime, 30);
}

TEST_F(SetupDialogueTest, TheBbsUserIsAskedOnlyWhenAskedFor) {
    // After the names, the user question refuses "no-such-user" with a message on row 2. Twenty
    // backspaces clear it, then "nobody" is taken.
    TypeLocal("1\r" + testing::NamesKeys{}.Typed() + "no-such-user\r" + std::string(20, '\b') + "nobody\r" +
              NodeKeys{}.Typed());
    std::optional<GameOwner> owner;
    // The second field of DialogueStart asks the user question, and the chosen user comes back as
    // the result.
    ASSERT_EQ(Ended([&owner] { owner = RunSetupDialogue(DialogueStart{0, true}); }), std::nullopt);
    ASSERT_TRUE(owner.has_value());
    // The account's uid and gid are looked up in the system's password database to check the
    // returned owner.
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(owner->User, nobody->pw_uid);
    EXPECT_EQ(owner->Group, nobody->pw_gid);
    EXPECT_FALSE(ScreensAt(2, "No user named \"no-such-user\" on this system.").empty());
    EXPECT_TRUE(Exists("DH31.CFG"));

    // Nothing typed: the owners stay; and without the question the node's keys follow the names.
    for (const bool ask : {true, false}) {
        // StartAgain records the screens anew, so TimesAsked counts only this run.
        StartAgain();
        // Enter alone at the user question gives no owner. Without the question, the node's keys
        // come straight after the names.
        TypeLocal("1\r" + testing::NamesKeys{}.Typed() + (ask ? "\r" : "") + NodeKeys{}.Typed());
        ASSERT_EQ(Ended([&owner, ask] { owner = RunSetupDialogue(DialogueStart{0, ask}); }), std::nullopt);
        EXPECT_FALSE(owner.has_value()) << ask;
        EXPECT_EQ(TimesAsked(1, "Which User Does Your BBS Run Doors As: "), ask ? 1 : 0);
    }
}

TEST_F(SetupDialogueTest, AWindowThatCannotOpenEndsWithTheMemoryMessage) {
    // Text written before the window opens, so the message rows below can be checked for what
    // replaced it.
    Console().Screen.Write("under");
    DialogWindow window(Console().Screen);
    ASSERT_TRUE(window.Open(1, 1, 30, 12, "BBS Selection"));
    // Ends the program with code 0 and closes the window first, then the message fills rows 1 to
    // 4.
    EXPECT_EQ(Ended([&window] { AbortOutOfMemory(&window); }), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(Row(1).starts_with("DH3_INIT: "));
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "Error Message: Out Of Memory");
    EXPECT_EQ(Row(4), "");
}

}  // namespace
}  // namespace dh3
