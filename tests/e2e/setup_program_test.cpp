// dh3init as the sysop runs it: at a terminal, question by question, and with its keys piped in
// (no terminal). Both write the node's files and the same fresh map as `dh3init --new-game`.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/node_caller.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/pty_session.h"

namespace dh3::e2e {
namespace {

// A map text of a few terrains, so the map is more than flat land.
std::string MapText() {
    const std::string symbols = "\xb0\xb2\xb1\xe7^ \xdb\xf1\xf9\xf6\xe8";
    std::string text;
    for (int row = 0; row < 22; ++row) {
        for (int column = 0; column < 79; ++column) text += symbols[(row + column) % symbols.size()];
        text += "\r\n";
    }
    return text;
}

// The map `dh3init --new-game` makes from the same text.
std::string NewGameMap(const std::string& mapText) {
    GameDirectory reference;
    reference.Write("MAP.ASC", mapText);
    PipeRunResult run = RunWithPipes({ProgramPath("dh3init"), "--new-game"}, reference.Path(), "");
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output << run.errors;
    return reference.Read("DH3MAP.DAT");
}

PtyOptions SetupAtTerminal(const GameDirectory& game) {
    PtyOptions options;
    options.command = {ProgramPath("dh3init")};
    options.directory = game.Path();
    return options;
}

TEST(SetupProgram, AtTheTerminalEveryQuestionIsAskedAndTheGameIsMade) {
    GameDirectory game;
    const std::string mapText = MapText();
    game.Write("MAP.ASC", mapText);
    game.Write("DH3USER.DAT", "old players");
    PtySession setup(SetupAtTerminal(game));

    // Each prompt, then what the sysop types there.
    const std::vector<std::pair<std::string, std::string>> answers{
        {"How Many Lines Is Your BBS:", "1\r"},
        {"What BBS Interface Are You Going To Be Using:", "6\r"},
        {"Please Enter \"FULL\" Path And Filename:", "/sbbs/node1/door.sys\r"},
        {"What Comport Will You Be Using:", "9\r"},  // refused
        {"Invalid number. Press any key...", " "},
        {"What Comport Will You Be Using:", "2\r"},
        {"How Does The Caller Reach The Door:", "1\r"},  // the recommended answer
        {"Locked Baud Rate (0=None):", "0\r"},
        {"What Is Your BBS Name:", "Kestrel Ridge\r"},
        {"What Is The Sysop's First Name:", "nEDRA\r"},
        {"What Is The Sysop's Last Name:", "quill\r"},
        {"What Mode Will You Be Running DH3 In:", "2\r"},
        {"[H] Locked Baud Rate : None", "I\r"},
    };
    for (const auto& [prompt, keys] : answers) {
        ASSERT_TRUE(setup.WaitForText(prompt));
        setup.Send(keys);
    }
    ASSERT_TRUE(setup.WaitForExit());
    EXPECT_EQ(setup.ExitCode(), 0);
    EXPECT_TRUE(setup.Screen().Contains("Closing Files, Init Completed.")) << setup.Screen().Dump();
    EXPECT_TRUE(setup.SettingsRestored());

    const std::string config = game.Read("DH31.CFG");
    for (const char* line : {"\r\nBBSTYPE GAP\r\n", "\r\nBBSFILE /sbbs/node1/DOOR.SYS\r\n",
                             "\r\nCOMPORT 2\r\n", "\r\n;INTERNAL\r\n", "\r\nBBSNAME Kestrel Ridge\r\n",
                             "\r\nSYSOPFIRST Nedra\r\n", "\r\nSYSOPLAST Quill\r\n", "\r\n;43LINE\r\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(game.Exists("DH31.BAT"));
    EXPECT_TRUE(game.Exists("DH31.sh"));
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
    EXPECT_EQ(game.Read("DH3MAP.DAT"), NewGameMap(mapText));
}

TEST(SetupProgram, EscapeAtTheTerminalAbortsWithExitCodeZero) {
    GameDirectory game;
    game.Write("MAP.ASC", MapText());
    PtySession setup(SetupAtTerminal(game));
    ASSERT_TRUE(setup.WaitForText("How Many Lines Is Your BBS:"));
    setup.Send("1\r");
    ASSERT_TRUE(setup.WaitForText("BBS Selection"));
    setup.Send("\x1b");
    ASSERT_TRUE(setup.WaitForExit());
    EXPECT_EQ(setup.ExitCode(), 0);
    EXPECT_TRUE(setup.Screen().Contains("Escape Pressed, DH3_INIT: Aborted!")) << setup.Screen().Dump();
    EXPECT_FALSE(setup.Screen().Contains("BBS Selection"));
    EXPECT_TRUE(setup.SettingsRestored());
    EXPECT_FALSE(game.Exists("DH31.CFG"));
    EXPECT_FALSE(game.Exists("DH3MAP.DAT"));
}

TEST(SetupProgram, KeysPipedInWithoutATerminal) {
    GameDirectory game;
    const std::string mapText = MapText();
    game.Write("MAP.ASC", mapText);
    // Two nodes: the first with every offered value, the second driving the serial port of COM3.
    const std::string keys = "2\r" + std::string("\r/bbs/node1/door.sys\r") + std::string(7, '\r') + "I\r" +
                             "\r/bbs/node2/door.sys\r3\r2\r\r\r\r\r\rI\r";
    PipeRunResult run = RunWithPipes({ProgramPath("dh3init")}, game.Path(), keys);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Writing Config File for Node 2"), std::string::npos) << run.output;
    EXPECT_NE(game.Read("DH32.CFG").find("\r\nCOMPORT 3\r\n"), std::string::npos);
    EXPECT_NE(game.Read("DH32.CFG").find("\r\nINTERNAL\r\n"), std::string::npos);
    EXPECT_EQ(game.Read("DH3MAP.DAT"), NewGameMap(mapText));

    // Input that ends in the middle of the questions ends the program as Escape does.
    GameDirectory cut;
    cut.Write("MAP.ASC", mapText);
    PipeRunResult ended = RunWithPipes({ProgramPath("dh3init")}, cut.Path(), "1\r6\r");
    ASSERT_TRUE(ended.finished);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_NE(ended.output.find("Escape Pressed, DH3_INIT: Aborted!"), std::string::npos) << ended.output;
    EXPECT_FALSE(cut.Exists("DH31.CFG"));
}

// A sysop who stops the fresh game with a key, or has no map text, keeps the game that was there:
// its players and map stay as they were, and callers play on.
TEST(SetupProgram, AKeyOrAMissingMapTextKeepsTheOldGamePlayable) {
    GameDirectory game;
    PrepareLocalGame(game);
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Command("p10\r"));
        ASSERT_TRUE(jane.Leave("q"));
    }
    const std::string players = game.Read("DH3USER.DAT"), map = game.Read("DH3MAP.DAT");
    const std::string answers = "1\r\r/bbs/node1/door.sys\r" + std::string(7, '\r') + "I\r";

    PipeRunResult stopped = RunWithPipes({ProgramPath("dh3init")}, game.Path(), answers + "x");
    ASSERT_TRUE(stopped.finished);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.errors;
    EXPECT_NE(stopped.output.find("Creating Sample Batch File..."), std::string::npos) << stopped.output;
    EXPECT_EQ(game.Read("DH3USER.DAT"), players);
    EXPECT_EQ(game.Read("DH3MAP.DAT"), map);

    std::filesystem::remove(game.Path() / "MAP.ASC");
    PipeRunResult noMapText = RunWithPipes({ProgramPath("dh3init")}, game.Path(), answers);
    ASSERT_TRUE(noMapText.finished);
    EXPECT_EQ(noMapText.exitCode, 0);
    EXPECT_NE(noMapText.output.find(".. Unable To Access MAP.ASC .."), std::string::npos) << noMapText.output;
    EXPECT_EQ(game.Read("DH3USER.DAT"), players);
    EXPECT_EQ(game.Read("DH3MAP.DAT"), map);
    for (const auto& entry : std::filesystem::directory_iterator(game.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".DH3MAP.DAT", 0), std::string::npos)
            << "left behind";
    }

    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsReturningPlayer());
    ASSERT_TRUE(jane.Leave("q"));
    EXPECT_EQ(jane.Door().ExitCode(), 0);
}

}  // namespace
}  // namespace dh3::e2e
