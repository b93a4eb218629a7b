// dh3init as the sysop runs it: at a terminal, question by question, and with its keys piped in
// (no terminal). Both write the node's files and the same fresh map as `dh3init --new-game`.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/version.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/node_caller.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/remote_visit.h"

namespace dh3::e2e {
namespace {

// A map text of a few terrains, so the map is more than flat land.
std::string MapText() {
    // Eleven symbols chosen by (row + column) modulo their count, so each row is the one above it
    // shifted by one symbol; 22 rows of 79 columns, each ended by CR LF.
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
    // Builds the reference map in a separate directory so the directory under test is not touched.
    // EXPECT rather than ASSERT is used because the helper returns a value.
    GameDirectory reference;
    reference.Write("MAP.ASC", mapText);
    PipeRunResult run = RunWithPipes({ProgramPath("dh3init"), "--new-game"}, reference.Path(), "");
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output << run.errors;
    return reference.Read("DH3MAP.DAT");
}

// Run as root, dh3init asks which user the BBS runs its doors as; Enter leaves the owners.
std::string OwnerAnswer() {
    // The owner question is asked only when running as root, so anyone else sends no key for it
    // and the keys that follow stay in step.
    return ::geteuid() == 0 ? "\r" : "";
}

// Every question of one node answered with the value offered, the drop file's path typed, and the
// summary left with its saving letter.
std::string NodeAnswers(const std::string& dropFile) {
    // The first Enter accepts the offered BBS, the path is typed, and three Enters accept the
    // answers offered after it; F at the summary saves. On a summary of another length, as in the
    // second node of KeysPipedInWithoutATerminal, the saving letter is H.
    return "\r" + dropFile + "\r" + "\r\r\r" + "F\r";
}

// How many lines, the names (offered) and the owner question, then one node.
std::string OneNodeAnswers(const std::string& dropFile) {
    // "1" is the number of lines; the three Enters accept the offered BBS name and the sysop's
    // first and last names.
    return "1\r\r\r\r" + OwnerAnswer() + NodeAnswers(dropFile);
}

// No environment is set here: only the program and the game directory as its working directory.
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
    // A players file the fresh game must delete; the test checks below that it is gone.
    game.Write("DH3USER.DAT", "old players");
    PtySession setup(SetupAtTerminal(game));

    // Each prompt, then what the sysop types there.
    std::vector<std::pair<std::string, std::string>> answers{
        {"How Many Lines Is Your BBS:", "1\r"},
        {"What Is Your BBS Name:", "Kestrel Ridge\r"},
        {"What Is The Sysop's First Name:", "nEDRA\r"},
        {"What Is The Sysop's Last Name:", "quill\r"},
    };
    // Inserted before the node questions so the list follows the order in which the prompts
    // appear.
    if (::geteuid() == 0) answers.push_back({"Which User Does Your BBS Run Doors As:", "\r"});
    // The route: comport 9 is refused and asked again, and at the summary C reopens the way the
    // caller reaches the door, which is then set back to 1. COMPORT 2 is still expected in the
    // file.
    for (const std::pair<std::string, std::string>& answer : std::vector<std::pair<std::string, std::string>>{
             {"BBS Selection - Node 1", "2\r"},
             {"Please Enter \"FULL\" Path And Filename:", "/sbbs/node1/door.sys\r"},
             {"How Does The Caller Reach The Door:", "2\r"},  // the serial line, changed back below
             {"What Comport Will You Be Using:", "9\r"},      // refused
             {"Invalid number. Press any key...", " "},
             {"What Comport Will You Be Using:", "2\r"},
             {"Locked Baud Rate (0=None):", "0\r"},
             {"What Mode Will You Be Running DH3 In:", "2\r"},
             {"Longest Visit In Minutes:", "\r"},
             {"[E] Locked Baud Rate : None", "C\r"},
             {"How Does The Caller Reach The Door:", "1\r"},  // the recommended answer
             {"[E] Longest Visit    : 60 Minutes", "F\r"},
         }) {
        answers.push_back(answer);
    }
    // Each prompt must be on screen before its keys are sent, so no key is taken by an earlier
    // question.
    for (const auto& [prompt, keys] : answers) {
        ASSERT_TRUE(setup.WaitForText(prompt));
        setup.Send(keys);
    }
    ASSERT_TRUE(setup.WaitForExit());
    EXPECT_EQ(setup.ExitCode(), 0);
    EXPECT_TRUE(setup.Screen().Contains("Closing Files, Init Completed.")) << setup.Screen().Dump();
    EXPECT_TRUE(setup.SettingsRestored());

    const std::string config = game.Read("DH31.CFG");
    // Each line is matched with CR LF on both sides so only whole lines count. The drop file's
    // name is written upper-cased and the sysop's names are capitalised, so nEDRA and quill become
    // Nedra and Quill.
    for (const char* line :
         {"\r\nBBSTYPE GAP\r\n", "\r\nBBSFILE /sbbs/node1/DOOR.SYS\r\n", "\r\nCOMPORT 2\r\n",
          "\r\n;INTERNAL\r\n", "\r\nBBSNAME Kestrel Ridge\r\n", "\r\nSYSOPFIRST Nedra\r\n",
          "\r\nSYSOPLAST Quill\r\n", "\r\n;43LINE\r\n", "\r\nMAXTIME 60\r\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(game.Exists("DH31.BAT"));
    EXPECT_TRUE(game.Exists("DH31.sh"));
    // The fresh game removed the old players and made the same map as --new-game does from the
    // same text.
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
    EXPECT_EQ(game.Read("DH3MAP.DAT"), NewGameMap(mapText));
}

TEST(SetupProgram, EscapeAtTheTerminalAbortsWithExitCodeZero) {
    GameDirectory game;
    game.Write("MAP.ASC", MapText());
    PtySession setup(SetupAtTerminal(game));
    ASSERT_TRUE(setup.WaitForText("How Many Lines Is Your BBS:"));
    setup.Send("1\r");
    ASSERT_TRUE(setup.WaitForText("What Is Your BBS Name:"));
    // Escape at the second question; the screen must show the abort message in place of that
    // question, and no file may be written.
    setup.Send("\x1b");
    ASSERT_TRUE(setup.WaitForExit());
    EXPECT_EQ(setup.ExitCode(), 0);
    EXPECT_TRUE(setup.Screen().Contains("Escape Pressed, DH3_INIT: Aborted!")) << setup.Screen().Dump();
    EXPECT_FALSE(setup.Screen().Contains("What Is Your BBS Name:"));
    EXPECT_TRUE(setup.SettingsRestored());
    EXPECT_FALSE(game.Exists("DH31.CFG"));
    EXPECT_FALSE(game.Exists("DH3MAP.DAT"));
}

TEST(SetupProgram, KeysPipedInWithoutATerminal) {
    GameDirectory game;
    const std::string mapText = MapText();
    game.Write("MAP.ASC", mapText);
    // Two nodes: the first with every offered value, the second driving the serial port of COM3.
    const std::string keys = "2\r\r\r\r" + OwnerAnswer() + NodeAnswers("/bbs/node1/door.sys") +
                             "\r/bbs/node2/door.sys\r2\r3\r\r\r\rH\r";
    PipeRunResult run = RunWithPipes({ProgramPath("dh3init")}, game.Path(), keys);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Writing Config File for Node 2"), std::string::npos) << run.output;
    EXPECT_NE(game.Read("DH32.CFG").find("\r\nCOMPORT 3\r\n"), std::string::npos);
    // The serial node's INTERNAL line is not commented out, unlike the ;INTERNAL of a node reached
    // through standard input and output.
    EXPECT_NE(game.Read("DH32.CFG").find("\r\nINTERNAL\r\n"), std::string::npos);
    EXPECT_EQ(game.Read("DH3MAP.DAT"), NewGameMap(mapText));

    // Input that ends in the middle of the questions ends the program as Escape does.
    GameDirectory cut;
    cut.Write("MAP.ASC", mapText);
    // The input runs out after the line count and the BBS name, so the sysop's question meets end
    // of input.
    PipeRunResult ended = RunWithPipes({ProgramPath("dh3init")}, cut.Path(), "1\r6\r");
    ASSERT_TRUE(ended.finished);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_NE(ended.output.find("Escape Pressed, DH3_INIT: Aborted!"), std::string::npos) << ended.output;
    EXPECT_FALSE(cut.Exists("DH31.CFG"));
}

// A game with players: dh3init saves the settings and keeps the game unless the sysop asks for a
// fresh one; one who stops the fresh game with a key, or has no map text, keeps the game too. Its
// players and map stay as they were, and callers play on.
TEST(SetupProgram, AGameWithPlayersIsKeptUnlessAFreshOneIsAskedAndMade) {
    GameDirectory game;
    PrepareLocalGame(game);
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Command("p10\r"));
        ASSERT_TRUE(jane.Leave("q"));
    }
    // Copies of the data files taken before each run below; expectTheGameKept compares against
    // them.
    const std::string players = game.Read("DH3USER.DAT"), map = game.Read("DH3MAP.DAT"),
                      camps = game.Read("DH3CAMP.DAT");
    const std::string answers = OneNodeAnswers("/bbs/node1/door.sys");
    auto expectTheGameKept = [&] {
        EXPECT_EQ(game.Read("DH3USER.DAT"), players);
        EXPECT_EQ(game.Read("DH3MAP.DAT"), map);
        EXPECT_EQ(game.Read("DH3CAMP.DAT"), camps);
    };

    // A final Enter at the keep-or-fresh question keeps the game.
    PipeRunResult kept = RunWithPipes({ProgramPath("dh3init")}, game.Path(), answers + "\r");
    ASSERT_TRUE(kept.finished);
    EXPECT_EQ(kept.exitCode, 0) << kept.errors;
    EXPECT_NE(kept.output.find("Settings Saved. The game and its 1 player are kept as they were."),
              std::string::npos)
        << kept.output;
    EXPECT_NE(game.Read("DH31.CFG").find("\r\nBBSFILE /bbs/node1/DOOR.SYS\r\n"), std::string::npos);
    expectTheGameKept();

    // y asks for a fresh game, and the x that follows stops it before anything is deleted.
    PipeRunResult stopped = RunWithPipes({ProgramPath("dh3init")}, game.Path(), answers + "y\rx");
    ASSERT_TRUE(stopped.finished);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.errors;
    EXPECT_NE(stopped.output.find("Creating Sample Batch File..."), std::string::npos) << stopped.output;
    expectTheGameKept();

    std::filesystem::remove(game.Path() / "MAP.ASC");
    // Without MAP.ASC, the fresh game asked for with y cannot be made, and the game must be kept.
    PipeRunResult noMapText = RunWithPipes({ProgramPath("dh3init")}, game.Path(), answers + "y\r");
    ASSERT_TRUE(noMapText.finished);
    EXPECT_EQ(noMapText.exitCode, 0);
    EXPECT_NE(noMapText.output.find(".. Unable To Access MAP.ASC .."), std::string::npos) << noMapText.output;
    expectTheGameKept();
    // No file whose name begins with ".DH3MAP.DAT" may remain after the failed fresh game.
    for (const auto& entry : std::filesystem::directory_iterator(game.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".DH3MAP.DAT", 0), std::string::npos)
            << "left behind";
    }

    // The kept player still enters as a returning player after the three runs.
    NodeCaller jane(game, 1, "Calamity", "Jane");
    ASSERT_TRUE(jane.EnterAsReturningPlayer());
    ASSERT_TRUE(jane.Leave("q"));
    EXPECT_EQ(jane.Door().ExitCode(), 0);

    game.Write("MAP.ASC", MapText());
    // With map text back, y now deletes the players and writes the reference map.
    PipeRunResult fresh = RunWithPipes({ProgramPath("dh3init")}, game.Path(), answers + "y\r");
    ASSERT_TRUE(fresh.finished);
    EXPECT_EQ(fresh.exitCode, 0) << fresh.errors;
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
    EXPECT_EQ(game.Read("DH3MAP.DAT"), NewGameMap(MapText()));
}

// The switches that only tell something write no file, whatever the directory holds.
TEST(SetupProgram, HelpVersionAndUnknownSwitchesTellAndWriteNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;  // what standard output begins with; empty: nothing
        std::string errors;  // likewise for standard error
    };
    // The exact version line, "dh3init" then kVersion and a newline.
    const std::string version = "dh3init " + std::string(dh3::kVersion) + "\n";
    const std::vector<Case> cases = {
        {{"--help"}, 0, "usage: dh3init", ""},
        {{"-h"}, 0, "usage: dh3init", ""},
        {{"--new-game", "--help"}, 0, "usage: dh3init", ""},
        {{"--version"}, 0, version, ""},
        {{"--bogus"}, 2, "", "dh3init: unknown switch --bogus\nusage: dh3init"},
        {{"-x"}, 2, "", "dh3init: unknown switch -x\nusage: dh3init"},
        {{"--node", "1"}, 2, "", "dh3init: --node needs --bbstype and --dropfile\nusage: dh3init"},
        {{"--owner", "no-such-user"}, 1, "", "dh3init: --owner no-such-user: No user named"},
        {{"--node", "100", "--bbstype", "GAP", "--dropfile", "/d"},
         2,
         "",
         "dh3init: --node 100: a node number"},
    };
    for (const Case& c : cases) {
        GameDirectory game;
        std::vector<std::string> command{ProgramPath("dh3init")};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        PipeRunResult run = RunWithPipes(command, game.Path(), "");
        ASSERT_TRUE(run.finished) << c.arguments.front();
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.front() << run.errors;
        // The prefix must match, and expected and actual must be empty together, so an empty
        // expectation means no output at all.
        EXPECT_TRUE(run.output.starts_with(c.output) && (c.output.empty() == run.output.empty()))
            << c.arguments.front() << ": " << run.output;
        EXPECT_TRUE(run.errors.starts_with(c.errors) && (c.errors.empty() == run.errors.empty()))
            << c.arguments.front() << ": " << run.errors;
        // Every case, including the failing ones, must leave the fresh directory with no file in
        // it.
        EXPECT_TRUE(std::filesystem::is_empty(game.Path())) << c.arguments.front();
    }
}

TEST(SetupProgram, NewGameRefusesAGameWithPlayersUnlessTold) {
    GameDirectory game;
    PrepareLocalGame(game);
    {
        NodeCaller jane(game, 1, "Calamity", "Jane");
        ASSERT_TRUE(jane.EnterAsNewPlayer("Jane"));
        ASSERT_TRUE(jane.Leave("q"));
    }
    const std::string players = game.Read("DH3USER.DAT"), map = game.Read("DH3MAP.DAT");
    // With players present, --new-game alone exits with 1, names the player count and leaves the
    // files untouched.
    PipeRunResult refused = RunWithPipes({ProgramPath("dh3init"), "--new-game"}, game.Path(), "");
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errors,
              "dh3init: this game has 1 player; --new-game --yes deletes them and starts a fresh game\n");
    EXPECT_EQ(game.Read("DH3USER.DAT"), players);
    EXPECT_EQ(game.Read("DH3MAP.DAT"), map);

    PipeRunResult told = RunWithPipes({ProgramPath("dh3init"), "--new-game", "--yes"}, game.Path(), "");
    ASSERT_TRUE(told.finished);
    EXPECT_EQ(told.exitCode, 0) << told.errors;
    EXPECT_FALSE(game.Exists("DH3USER.DAT"));
    EXPECT_TRUE(game.Exists("DH3MAP.DAT"));
}

TEST(SetupProgram, NodeSetupWithoutQuestionsWritesTheNodeAndNoDataFile) {
    GameDirectory game;
    PrepareLocalGame(game);
    // Arbitrary filler of these lengths, compared byte for byte afterwards to show the node setup
    // never touches data files.
    game.Write("DH3USER.DAT", std::string(488, 'p'));
    game.Write("DH3CAMP.DAT", std::string(76, 'c'));
    const std::string map = game.Read("DH3MAP.DAT");
    PipeRunResult run = RunWithPipes(
        {ProgramPath("dh3init"), "--node", "2", "--bbstype", "DOOR32", "--dropfile", "/sbbs/node2/door32.sys",
         "--bbsname", "Kestrel Ridge", "--sysop", "nedra quill", "--maxtime", "45"},
        game.Path(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "Wrote DH32.CFG and DH32.sh\n");
    const std::string config = game.Read("DH32.CFG");
    // The node's lines: the drop file's name upper-cased in BBSFILE, and "nedra quill" split into
    // capitalised first and last names.
    for (const char* line :
         {"DH32.CFG - Node 2\r\n", "\r\nBBSTYPE DOOR32\r\n", "\r\nBBSFILE /sbbs/node2/DOOR32.SYS\r\n",
          "\r\n;INTERNAL\r\n", "\r\nBBSNAME Kestrel Ridge\r\n", "\r\nSYSOPFIRST Nedra\r\n",
          "\r\nSYSOPLAST Quill\r\n", "\r\nMAXTIME 45\r\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line;
    }
    // The script's last line passes node 2 and whatever arguments the script was given.
    EXPECT_TRUE(game.Read("DH32.sh").ends_with(" 2 \"$@\"\n"));
    EXPECT_EQ(game.Read("DH3USER.DAT"), std::string(488, 'p'));
    EXPECT_EQ(game.Read("DH3CAMP.DAT"), std::string(76, 'c'));
    EXPECT_EQ(game.Read("DH3MAP.DAT"), map);

    // --maxtime 0 is outside 1 to 1440, so it exits with 2 and writes neither file for node 3.
    PipeRunResult bad = RunWithPipes({ProgramPath("dh3init"), "--node", "3", "--bbstype", "DOOR32",
                                      "--dropfile", "/sbbs/node3/door32.sys", "--maxtime", "0"},
                                     game.Path(), "");
    ASSERT_TRUE(bad.finished);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.errors, "dh3init: --maxtime 0: a number of minutes from 1 to 1440\n");
    EXPECT_FALSE(game.Exists("DH33.CFG"));
    EXPECT_FALSE(game.Exists("DH33.sh"));
}

// The BBS starts the node's script from a directory of its own: the script finds the game and the
// dh3 that sits beside the dh3init that wrote it, and the caller plays.
TEST(SetupProgram, TheStartScriptRunsTheDoorBesideDh3initFromAnyDirectory) {
    GameDirectory game, elsewhere;
    PrepareRemoteGame(game);
    // An absolute drop file path, so the script works from any directory.
    const std::string dropFile = (game.Path() / "DOOR.SYS").string();
    PipeRunResult setup = RunWithPipes(
        {ProgramPath("dh3init"), "--node", "1", "--bbstype", "GAP", "--dropfile", dropFile}, game.Path(), "");
    ASSERT_EQ(setup.exitCode, 0) << setup.errors;
    const std::string script = game.Read("DH31.sh");
    // The script is expected to exec dh3 by its canonical absolute path, quoted.
    const std::filesystem::path door = std::filesystem::canonical(ProgramPath("dh3"));
    EXPECT_TRUE(script.ends_with("\nexec '" + door.string() + "' 1 \"$@\"\n")) << script;

    PtyOptions options = CallerCommand(game);
    // The script runs under /bin/sh with a different working directory, so the game must be found
    // through the script itself.
    options.command = {"/bin/sh", (game.Path() / "DH31.sh").string()};
    options.directory = elsewhere.Path();
    PtySession caller(options);
    ASSERT_TRUE(ReachMainMenu(caller));
    caller.Send("q");
    ASSERT_TRUE(caller.WaitForExit());
    EXPECT_EQ(caller.ExitCode(), 0);
    EXPECT_TRUE(game.Exists("DH3USER.DAT"));
    EXPECT_NE(game.Read("DH3.LOG").find("dropfile=GAP"), std::string::npos) << game.Read("DH3.LOG");
    // The working directory stays empty: every file went to the game directory.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
}

// Run as root, --owner gives the game directory and every file in it to the BBS's user.
TEST(SetupProgram, OwnerGivesTheGameToTheBbsUser) {
    // Ownership can be given only as root, so the test is skipped for any other user.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    GameDirectory game;
    game.Write("MAP.ASC", MapText());
    PipeRunResult run =
        RunWithPipes({ProgramPath("dh3init"), "--new-game", "--owner", "nobody"}, game.Path(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::filesystem::path> paths{game.Path()};
    for (const auto& entry : std::filesystem::directory_iterator(game.Path())) paths.push_back(entry.path());
    // At least the directory itself, MAP.ASC and DH3MAP.DAT.
    EXPECT_GE(paths.size(), 3u);  // the map text, the map and the directory
    for (const std::filesystem::path& path : paths) {
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, nobody->pw_uid) << path;
        EXPECT_EQ(status.st_gid, nobody->pw_gid) << path;
    }
}

}  // namespace
}  // namespace dh3::e2e
