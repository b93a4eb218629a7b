/*
 * Runs DoorInit, the door's start, against configuration files, drop files, command-line
 * connections and standard streams. Standard output and error go to files for the duration of each
 * start. The DoorTest fixture supplies the screen, the scripted clock and the scripted caller's
 * lines. Each test then checks the exit code, the session fields, the screen rows, the text on the
 * streams, DH3.LOG and HANG.TXT. The OpenCallerLine and AttachSysopTerminal hooks stand in for
 * real lines and terminals, so a test can record or refuse each open.
 */
#include "door/door_startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "door/caller_line.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/status_line.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"
#include "tests/support/door_test.h"
#include "tests/support/loopback_listener.h"

namespace dh3 {
namespace {

// Standard output and error, sent to files while the door starts: a sysop without a terminal
// reads the door's notices on standard error, and nothing may reach standard output, the line of a
// stdio door.
class RedirectedOutput {
  public:
    // Flushes first so text buffered before the swap goes to the real streams; the originals are
    // kept with dup so the destructor can restore them.
    RedirectedOutput(const std::filesystem::path& outputFile, const std::filesystem::path& errorFile) {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOutput_ = ::dup(STDOUT_FILENO);
        savedError_ = ::dup(STDERR_FILENO);
        RedirectTo(outputFile, STDOUT_FILENO);
        RedirectTo(errorFile, STDERR_FILENO);
    }
    ~RedirectedOutput() {
        // Flushing before restoring puts every byte written during the start into the files.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOutput_, STDOUT_FILENO);
        ::dup2(savedError_, STDERR_FILENO);
        ::close(savedOutput_);
        ::close(savedError_);
    }

  private:
    static void RedirectTo(const std::filesystem::path& file, int fd) {
        // Truncates, so each start's files hold only that start's output.
        int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(opened, fd);
        ::close(opened);
    }

    int savedOutput_;
    int savedError_;
};

class DoorStartupTest : public testing::DoorTest {
  protected:
    // Starts the door as the program does with its first argument, the keys `typed` waiting on the
    // local keyboard. Returns the exit code when the start ended the program. A remote caller's
    // line is the scripted `line`; what the start wrote to standard output and error is in
    // `standardOutput` and `standardError`.
    std::optional<int> Init(const std::string& configName, const std::string& argument,
                            std::string_view typed = "") {
        return Init(configName, DoorArguments{argument}, typed);
    }
    std::optional<int> Init(const std::string& configName, const DoorArguments& arguments,
                            std::string_view typed = "") {
        // Stays nullopt when DoorInit returns normally; a ProgramExit fills in its code.
        std::optional<int> exitCode;
        TypeLocal(typed);
        {
            RedirectedOutput streams(directory / "standard-output", directory / "standard-error");
            try {
                DoorInit(configName, arguments);
            } catch (const ProgramExit& exit) {
                exitCode = exit.code;
            }
        }
        // openedLine is set by an OpenCallerLine hook, if one opened a line; after a start without
        // one, line is whatever openedLine already held, which StartOver does not clear.
        line = openedLine;
        standardOutput = ReadFile("standard-output");
        standardError = ReadFile("standard-error");
        return exitCode;
    }

    // A fresh door and console for the next case of a table.
    void StartOver() {
        // Called at the top of each table case, so neither the screen nor the session carries over
        // from the previous case.
        ResetDoorAndConsole();
        line = nullptr;
    }

    // The status line is drawn on the last row of the door's screen, which is 25 or 50.
    std::string StatusRow() const { return Console().Screen.RowText(Door().ScreenRows); }

    // Starts the door for node 1 with standard input as the BBS gave it: "a pipe" or "/dev/null".
    std::optional<int> InitWithStandardInput(const std::string& standardInput) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const int savedInput = ::dup(STDIN_FILENO);
        // "a pipe" makes standard input a pipe's read end, which the door can treat as a caller's
        // line; "/dev/null" gives it one it cannot.
        const int input = standardInput == "a pipe" ? fds[0] : ::open("/dev/null", O_RDONLY);
        ::dup2(input, STDIN_FILENO);
        const std::optional<int> ended = Init("DH31.CFG", "1");
        ::dup2(savedInput, STDIN_FILENO);
        for (int fd : {savedInput, fds[0], fds[1], input}) ::close(fd);
        return ended;
    }

    // Every line opens; the kinds asked for are in `opened`.
    void EveryLineOpens() {
        // The door owns the returned line; openedLine keeps a raw pointer so the test can script
        // it.
        Door().OpenCallerLine = [this](const LineChoice& choice) {
            opened.push_back(choice.Kind);
            auto scripted = std::make_unique<testing::ScriptedLine>();
            openedLine = scripted.get();
            return scripted;
        };
    }
    std::vector<LineKind> opened;

    testing::ScriptedLine* line = nullptr;
    std::string standardOutput;
    std::string standardError;
};

// The text centred on an 80-column row inside the help window's frame.
std::string FramedRow(std::string_view text) {
    // Row and column counts are 1-based in the screen API but 0-based here: a text starts at
    // column 40 - size / 2, e.g. "/L Local Mode" (13 characters) starts at column 34.
    std::string row(80, ' ');
    // Byte 7 draws the frame's left and right edges.
    row.front() = row.back() = '\x07';
    row.replace(static_cast<std::size_t>(40 - static_cast<int>(text.size()) / 2 - 1), text.size(), text);
    return row;
}

TEST_F(DoorStartupTest, SysopFastLogonUsesTheConfiguredNamesAndSendsNothing) {
    // Both cases of the switch give the same fast logon.
    for (const std::string argument : {"/S", "/s"}) {
        SCOPED_TRACE(argument);
        StartOver();
        WriteFile("DH31.CFG", "SYSOPFIRST jane\r\nSYSOPLAST DOE\r\nBBSTYPE GAP\r\n");
        EXPECT_EQ(Init("DH31.CFG", argument), std::nullopt);
        const DoorSession& door = Door();
        EXPECT_TRUE(door.LocalMode);
        // The stored names are proper-cased, while the message on row 3 shows them as configured.
        EXPECT_EQ(door.FirstName, "Jane");
        EXPECT_EQ(door.LastName, "Doe");
        EXPECT_EQ(door.TimeLeft, 120);
        EXPECT_TRUE(door.AnsiMode);
        EXPECT_TRUE(door.ColorEnabled);
        EXPECT_EQ(door.SecurityLevel, 255);
        // A local logon opens no caller's line, and nothing reaches standard output.
        EXPECT_EQ(door.CallerLine, nullptr);
        EXPECT_EQ(standardOutput, "");
        EXPECT_EQ(Row(1), "Local mode operation enabled.");
        EXPECT_EQ(Row(2), "");
        EXPECT_EQ(Row(3), "Sysop Fast-Logon. Assuming user name of : jane DOE");
    }
}

TEST_F(DoorStartupTest, LocalModeAsksForTheNamesAndProperCasesThem) {
    WriteFile("DH31.CFG", "SYSOPFIRST Jane\r\n");
    // The keys are queued ahead of time; each carriage return ends one prompt.
    EXPECT_EQ(Init("DH31.CFG", "/l", "billy the KID\rbONNEY\r"), std::nullopt);
    const DoorSession& door = Door();
    EXPECT_TRUE(door.LocalMode);
    EXPECT_EQ(door.FirstName, "Billy The Kid");
    EXPECT_EQ(door.LastName, "Bonney");
    EXPECT_EQ(door.TimeLeft, 120);
    EXPECT_EQ(door.SecurityLevel, 255);
    EXPECT_EQ(door.CallerLine, nullptr);
    EXPECT_EQ(standardOutput, "");
    EXPECT_EQ(Row(1), "Local mode operation enabled.");
    EXPECT_EQ(Row(3), "Please enter your first name:");
    // The echo shows the keys as typed; only the stored name is proper-cased.
    EXPECT_EQ(Row(4), ">billy the KID");
    EXPECT_EQ(Row(5), "Please enter your last name:");
    EXPECT_EQ(Row(6), ">bONNEY");
}

TEST_F(DoorStartupTest, LocalModeKeepsThirtyCharactersOfAName) {
    WriteFile("DH31.CFG", "");
    const std::string longName(35, 'x');
    // The first name is cut at 30 of its 35 characters; the backspace in "ab\bc" removes 'b',
    // giving "ac".
    EXPECT_EQ(Init("DH31.CFG", "/L", longName + "\r" + "ab\bc\r"), std::nullopt);
    EXPECT_EQ(Door().FirstName, "X" + std::string(29, 'x'));
    EXPECT_EQ(Door().LastName, "Ac");
}

TEST_F(DoorStartupTest, LocalNamesMayHoldCp437Letters) {
    WriteFile("DH31.CFG", "");
    EXPECT_EQ(Init("DH31.CFG", "/L", "\x82tienne\rDupr\x82\r"), std::nullopt);
    // The CP437 letter is kept, and the next letter is raised, as ProperCase does.
    EXPECT_EQ(Door().FirstName, "\x82Tienne");
    EXPECT_EQ(Door().LastName, "Dupr\x82");
}

TEST_F(DoorStartupTest, HelpWindowShowsTheSwitchesAndEndsTheProgram) {
    for (const std::string argument : {"?", "/?"}) {
        SCOPED_TRACE(argument);
        StartOver();
        WriteFile("DH31.CFG", "FOREGROUND 14\r\n");
        // Help ends the program with code 0, once the window is drawn.
        EXPECT_EQ(Init("DH31.CFG", argument), 0);
        const TextScreen& screen = Console().Screen;
        EXPECT_EQ(screen.RowText(1), std::string(80, '\x07'));
        EXPECT_EQ(screen.RowText(23), std::string(80, '\x07'));
        EXPECT_EQ(screen.RowText(7), FramedRow("/L Local Mode"));
        EXPECT_EQ(screen.RowText(8), FramedRow("/S Sysop Fast-Logon"));
        EXPECT_EQ(screen.RowText(22), FramedRow(kInitialTitle));
        EXPECT_EQ(Row(24), "");
        // Attribute 0x1F covers the frame and the window's blanks.
        EXPECT_EQ(screen.CellAt(1, 1), (Cell{7, 0x1F}));
        EXPECT_EQ(screen.CellAt(80, 23), (Cell{7, 0x1F}));
        EXPECT_EQ(screen.CellAt(40, 12), (Cell{' ', 0x1F}));
        EXPECT_EQ(screen.CellAt(34, 7), (Cell{'/', 0x1A}));  // light green
        EXPECT_EQ(screen.CellAt(31, 8), (Cell{'/', 0x1A}));
        // The title's first character is at 40 - size / 2, by the same centring as FramedRow.
        int titleColumn = 40 - static_cast<int>(std::string_view(kInitialTitle).size()) / 2;
        EXPECT_EQ(screen.CellAt(titleColumn, 22).attribute, 0x1E);  // yellow
        // The two banner lines' wording is free; their colours are not.
        std::size_t banner = screen.RowText(2).find_first_not_of(" \x07");
        ASSERT_NE(banner, std::string::npos);
        EXPECT_EQ(screen.CellAt(static_cast<int>(banner) + 1, 2).attribute, 0x1E);
        std::size_t heading = screen.RowText(5).find_first_not_of(" \x07");
        ASSERT_NE(heading, std::string::npos);
        EXPECT_EQ(screen.CellAt(static_cast<int>(heading) + 1, 5).attribute, 0x1B);  // light cyan
        EXPECT_EQ(screen.CursorColumn(), 1);
        EXPECT_EQ(screen.CursorRow(), 23);
        EXPECT_FALSE(Door().LocalMode);
        EXPECT_EQ(standardOutput, "");
    }
}

TEST_F(DoorStartupTest, AMissingConfigurationEndsTheProgramFirst) {
    // A missing configuration ends the program with code 0 before help, before a fast logon and
    // before any line opens.
    for (const std::string argument : {"7", "?", "/S"}) {
        SCOPED_TRACE(argument);
        StartOver();
        WriteFile("DH3.CFG", "STATUS OFF\r\n");  // a file of another name is no help
        EXPECT_EQ(Init("DH37.CFG", argument), 0);
        EXPECT_EQ(Row(1), "Unable To Open DH37.CFG!");
        EXPECT_EQ(Row(2), "");
        EXPECT_EQ(line, nullptr);  // no line to the caller was opened
        EXPECT_EQ(standardOutput, "");
        // The message goes to standard error as well, for a sysop without a terminal.
        EXPECT_EQ(standardError, "Unable To Open DH37.CFG!\n");  // no terminal shows the screen
        EXPECT_FALSE(Door().LocalMode);
    }
}

TEST_F(DoorStartupTest, FortyThreeLineGivesFiftyRowsAndTwentyFiveExitBringsTwentyFiveBack) {
    struct Case {
        std::string_view config;
        int rowsInVisit, rowsAfterExit;
    };
    // 43LINE gives a 50-row screen; 25EXIT sets it back to 25 rows when the door exits, and
    // without 25EXIT it stays at 50.
    const Case cases[] = {
        {"43LINE\r\n25EXIT\r\n", 50, 25},
        {"43LINE\r\n", 50, 50},
        {"25EXIT\r\n", 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        StartOver();
        WriteFile("DH31.CFG", std::string("SYSOPFIRST Jane\r\nSYSOPLAST Doe\r\n") + std::string(c.config));
        ASSERT_EQ(Init("DH31.CFG", "/S"), std::nullopt);
        EXPECT_EQ(Door().ScreenRows, c.rowsInVisit);
        EXPECT_EQ(Console().Screen.Rows(), c.rowsInVisit);
        // The window ends one row above the last, which is kept for the status line.
        EXPECT_EQ(Console().Screen.Window().bottom, c.rowsInVisit - 1);
        UpdateStatusLine();
        EXPECT_EQ(Row(c.rowsInVisit).substr(0, 8), "Jane Doe");
        // The exit handler is what restores the row count; it is called here directly.
        DoorExitHandler();
        EXPECT_EQ(Console().Screen.Rows(), c.rowsAfterExit);
    }
}

TEST_F(DoorStartupTest, WithStatusOffNoStatusLineIsDrawnAndTimeNeverRunsOut) {
    WriteFile("DH31.CFG", "STATUS OFF\r\n");
    ASSERT_EQ(Init("DH31.CFG", "/S"), std::nullopt);
    // The visit has 120 minutes; the script's clock gives up after a day of waiting for a key,
    // which only a wait that never ends the visit reaches.
    EXPECT_THROW(DoorReadKey(), std::runtime_error);
    EXPECT_GT(clock.WaitedMs(), 120LL * 60 * 1000);
    EXPECT_EQ(Row(25), "");
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(Row(row).find("Time limit"), std::string::npos) << "row " << row;
    }
}

TEST_F(DoorStartupTest, FilterMarkerFollowsAltFWhenTheFilterIsAllowed) {
    struct Case {
        std::string_view config;
        std::string_view atFirst, afterOneAltF, afterTwo;
    };
    const Case cases[] = {
        {"FILTERALLOW\r\n", "F-OFF", "F-ON ", "F-OFF"},
        {"", "     ", "     ", "     "},
    };
    // The two bytes of the Alt-F key as the local keyboard gives it.
    const std::string altF("\0\x21", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        StartOver();
        WriteFile("DH31.CFG", c.config);
        ASSERT_EQ(Init("DH31.CFG", "/S"), std::nullopt);
        // Queues 'a' for the present moment on the scripted clock.
        TypeLocal("a", clock.MonotonicMs());
        EXPECT_EQ(DoorReadKey(), 'a');
        // The filter marker is at columns 64 to 68 of the status row; without FILTERALLOW the same
        // columns stay blank.
        EXPECT_EQ(StatusRow().substr(63, 5), c.atFirst);
        // The marker changes at the next redraw of the status line, a second into the wait.
        TypeLocal(altF, clock.MonotonicMs());
        // 'b' arrives 1500 ms later, so the one-second redraw happens first and the new marker
        // shows.
        TypeLocal("b", clock.MonotonicMs() + 1500);
        EXPECT_EQ(DoorReadKey(), 'b');
        EXPECT_EQ(StatusRow().substr(63, 5), c.afterOneAltF);
        TypeLocal(altF, clock.MonotonicMs());
        TypeLocal("c", clock.MonotonicMs() + 1500);
        EXPECT_EQ(DoorReadKey(), 'c');
        EXPECT_EQ(StatusRow().substr(63, 5), c.afterTwo);
    }
}

TEST_F(DoorStartupTest, MaxTimeLimitsTheCallersTimeAndTheVisitEndsAfterIt) {
    // INACTIVE 0 keeps the idle timeout from ending the visit first, so only the time limit can
    // end it.
    WriteFile("DH37.CFG", "MAXTIME 30\r\nINACTIVE 0\r\n");  // an idle caller waits for the limit
    Door().TimeLeft = 45;                                   // as the drop file leaves it
    ASSERT_EQ(Init("DH37.CFG", "7"), std::nullopt);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(Door().LocalMode);
    // MAXTIME caps the drop file's 45 minutes at 30.
    EXPECT_EQ(Door().TimeLeft, 30);

    line->Type("k");
    EXPECT_EQ(DoorReadKey(), 'k');
    EXPECT_EQ(StatusRow().substr(69, 8), "29:60   ");
    // Empties what was sent so far, so the final check sees only the time-limit message.
    line->TakeSent();

    // No more keys: the wait redraws the status line every second until fewer than two whole
    // minutes are left.
    try {
        DoorReadKey();
        ADD_FAILURE() << "the wait returned";
    } catch (const ProgramExit& exit) {
        // Running out of time ends with exit code 0.
        EXPECT_EQ(exit.code, 0);
    }
    Elapsed elapsed = ElapsedSince(Door().StartTime, clock.Now());
    // After 29 elapsed minutes of the 30 allowed, the visit is ended.
    EXPECT_EQ(elapsed.hours * 60 + elapsed.minutes, 29);
    EXPECT_EQ(elapsed.seconds, 0);
    EXPECT_EQ(StatusRow().substr(69, 8), "0:60    ");
    EXPECT_EQ(line->TakeSent(), "(*** Time limit exceeded ***)\r\n\r\n");
    EXPECT_EQ(Door().Ending, EndReason::kTimeLimit);
}

TEST_F(DoorStartupTest, ACallerAtTheBbsKeyboardWithoutATerminalEndsTheVisitAtOnce) {
    // Rate 0 in DOOR.SYS: the caller sits at the BBS's own keyboard. Standard input and output are
    // files here, no terminal anybody could play on.
    WriteFile("DH31.CFG", "BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\n");
    // COM0 with a rate of 0 marks the caller as being at the BBS's own keyboard.
    WriteFile("DOOR.SYS", "COM0:\r\n0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nNedro Quillby\r\n");
    int attached = 0;
    Door().AttachSysopTerminal = [&attached] { ++attached; };
    EXPECT_EQ(Init("DH31.CFG", "1"), 0);
    EXPECT_EQ(Door().Ending, EndReason::kSysop);
    // The sysop terminal is never attached and no line is opened; the visit ends first.
    EXPECT_EQ(attached, 0);
    EXPECT_EQ(line, nullptr);  // no line was opened
    EXPECT_EQ(standardOutput, "");
    EXPECT_EQ(standardError,
              "The drop file puts the caller at this computer's keyboard, but standard input and\n"
              "output are no terminal to play on: the visit ends.\n");
    const std::string log = ReadFile("DH3.LOG");
    EXPECT_NE(log.find(" node=1 error reason=no-terminal detail=\""), std::string::npos) << log;
    // No start line is logged for a visit that never started.
    EXPECT_EQ(log.find(" start "), std::string::npos);
}

TEST_F(DoorStartupTest, APauseEndsAtOnceWhenTheCallerIsGone) {
    WriteFile("DH37.CFG", "");
    ASSERT_EQ(Init("DH37.CFG", "7"), std::nullopt);
    ASSERT_NE(line, nullptr);
    std::int64_t before = clock.MonotonicMs();
    Delay(3000);  // the caller is there: the whole pause
    // With the caller present, the scripted clock moves on by the full 3000 ms.
    EXPECT_EQ(clock.MonotonicMs() - before, 3000);

    line->carrierLost = true;
    before = clock.MonotonicMs();
    Delay(1500);
    Delay(3000);
    // Once carrier is lost, both pauses return at once, and the clock does not move.
    EXPECT_EQ(clock.MonotonicMs() - before, 0);
}

TEST_F(DoorStartupTest, WithCharsetUtf8TheCallersLineSpeaksUtf8) {
    struct Case {
        const char* config;
        std::string sent;  // for a cursor move, a full block, a light shade and the menu's bar
        std::string typed;
        std::string keys;
    };
    const Case cases[] = {
        {"", "\x1b[5;10H\xdb\xb0 \x16", "\u00e9", "\xc3\xa9"},  // CP437 both ways: é is two bytes
        {"CHARSET UTF8\r\n", "\x1b[5;10H\u2588\u2591 \u25ac", "\u00e9", "\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        StartOver();
        WriteFile("DH37.CFG", c.config);
        Door().TimeLeft = 30;  // as the drop file leaves it
        ASSERT_EQ(Init("DH37.CFG", "7"), std::nullopt);
        ASSERT_NE(line, nullptr);
        line->TakeSent();
        DoorGotoXY(10, 5);
        DoorWrite("\xdb\xb0 \x16");
        EXPECT_EQ(line->TakeSent(), c.sent);
        // The sysop's screen holds the code page's bytes either way.
        EXPECT_NE(Console().Screen.RowText(Console().Screen.CursorRow()).find("\xdb\xb0 \x16"),
                  std::string::npos);

        line->Type(c.typed);
        std::string keys;
        // Reads exactly as many keys as expected; the check after the loop shows that none are
        // left over.
        for (std::size_t i = 0; i < c.keys.size(); ++i) keys += static_cast<char>(DoorReadKey());
        EXPECT_EQ(keys, c.keys);
        EXPECT_FALSE(DoorKeyAvailable());
    }
}

TEST_F(DoorStartupTest, ASocketTheDoorDidNotGetLeavesTheCallerOnStandardInputAndOutput) {
    struct Case {
        const char* standardInput;  // what the BBS gave the door as standard input
        bool onStandardInputAndOutput;
    };
    const Case cases[] = {{"a pipe", true}, {"/dev/null", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standardInput);
        StartOver();
        // The drop file puts the caller on descriptor 9 with comm type 2.
        WriteFile("DH31.CFG", "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\n");
        WriteFile("DOOR32.SYS", "2\n9\n38400\nSynchronet\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n");
        opened.clear();
        Door().OpenCallerLine = [&](const LineChoice& choice) {
            opened.push_back(choice.Kind);
            auto line = std::make_unique<testing::ScriptedLine>();
            // Opening a socket fails here and every other kind of line succeeds, so a fallback
            // shows in the order of opens.
            line->openResult = choice.Kind != LineKind::kTelnetSocket;  // descriptor 9 is no socket
            openedLine = line.get();
            return line;
        };
        const std::optional<int> ended = InitWithStandardInput(c.standardInput);

        const std::string log = ReadFile("DH3.LOG");
        if (c.onStandardInputAndOutput) {
            EXPECT_EQ(ended, std::nullopt);
            // After the socket fails, a readable standard input is opened as the caller's line.
            EXPECT_EQ(opened, (std::vector<LineKind>{LineKind::kTelnetSocket, LineKind::kStdio}));
            EXPECT_EQ(Door().CallerLineChoice.Kind, LineKind::kStdio);
            EXPECT_NE(log.find("warning reason=no-socket detail=\"descriptor 9 is no connected socket"),
                      std::string::npos)
                << log;
            // The fallback is logged as a warning only, and nothing is written to standard error.
            EXPECT_EQ(standardError, "");  // a BBS may show it to the caller
        } else {
            EXPECT_EQ(ended, 0);
            // With /dev/null there is no fallback: the start ends with code 0, and the screen
            // gives the reason.
            EXPECT_EQ(opened, (std::vector<LineKind>{LineKind::kTelnetSocket}));
            EXPECT_EQ(Row(1), "Fossil Driver Not Installed.  Aborting Program!");
            EXPECT_EQ(Row(2), "(the drop file's socket 9 is no connected socket)");
        }
        std::filesystem::remove(directory / "DH3.LOG");
    }
}

TEST_F(DoorStartupTest, ADoor32FileThatPutsTheCallerOnStandardInputTheyCannotCarryEndsWithTheReason) {
    struct Case {
        const char* commAndHandle;  // DOOR32.SYS's first two lines
        const char* standardInput;
        const char* logged;  // the line DH3.LOG gets from the start, after the stamp and the node
    };
    // Unused; each logged text is written out in full in the table.
    const std::string noStdio = "standard input and output cannot carry the caller's line";
    const Case cases[] = {
        {"2\n99999999999\n", "/dev/null",
         "error reason=no-line detail=\"the drop file's handle 99999999999 names no descriptor, and "
         "standard input and output cannot carry the caller's line\""},
        {"2\n-7\n", "/dev/null",
         "error reason=no-line detail=\"the drop file's handle -7 names no descriptor, and standard input "
         "and output cannot carry the caller's line\""},
        {"2\n-1\n", "/dev/null",
         "error reason=no-line detail=\"standard input and output cannot carry the caller's line\""},
        {"0\n0\n", "/dev/null",
         "error reason=no-line detail=\"standard input and output cannot carry the caller's line\""},
        {"2\n99999999999\n", "a pipe",
         "warning reason=no-socket detail=\"the drop file's handle 99999999999 names no descriptor: the "
         "caller is on standard input and output\""},
        {"2\n-1\n", "a pipe", "start caller=\"Wild Bill Hickok\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commAndHandle) + " with " + c.standardInput);
        StartOver();
        // Each case starts with no log, so its first line is this start's.
        std::filesystem::remove(directory / "DH3.LOG");
        WriteFile("DH31.CFG", "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\n");
        WriteFile("DOOR32.SYS",
                  std::string(c.commAndHandle) + "38400\nMystic\n5\nWild Bill Hickok\nWB\n50\n45\n1\n1\n");
        opened.clear();
        EveryLineOpens();
        const std::optional<int> ended = InitWithStandardInput(c.standardInput);

        const std::string log = ReadFile("DH3.LOG");
        // The start line goes on with the rest of the visit; the others are whole.
        const std::string first = log.substr(0, log.find('\n')).substr(std::min<std::size_t>(log.size(), 27));
        // A start line goes on with more fields, so only its beginning is compared; other lines
        // are compared whole.
        EXPECT_EQ(first.starts_with("start ") ? first.substr(0, std::string(c.logged).size()) : first,
                  c.logged)
            << log;
        const bool carried = std::string(c.standardInput) == "a pipe";
        EXPECT_EQ(log.find(" start ") != std::string::npos, carried) << log;
        if (carried) {
            EXPECT_EQ(ended, std::nullopt);
            EXPECT_EQ(opened, std::vector<LineKind>{LineKind::kStdio});
        } else {
            EXPECT_EQ(ended, 0);
            // With nothing to carry the caller, no open is even tried.
            EXPECT_EQ(opened, std::vector<LineKind>{});  // nothing was opened on them
            EXPECT_EQ(Row(1), "Fossil Driver Not Installed.  Aborting Program!");
        }
    }
}

TEST_F(DoorStartupTest, ACallerGoneBeforeTheVisitStartsLeavesAnErrorLine) {
    struct Case {
        const char* what;
        std::function<void()> loseTheCaller;
        const char* detail;
    };
    // Each case loses the caller while the line is being opened, before the visit begins.
    const Case cases[] = {
        {"the socket's peer has closed", [this] { openedLine->carrierLost = true; },
         "the caller's line was gone before the visit started"},
        {"the BBS hung up", [] { RequestTermination(SIGHUP); },
         "the door was told to end (Hangup) before the visit started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        std::filesystem::remove(directory / "DH3.LOG");
        WriteFile("DH31.CFG", "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\n");
        WriteFile("DOOR32.SYS", "2\n9\n38400\nSynchronet\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n");
        Door().OpenCallerLine = [&](const LineChoice& choice) {
            opened.push_back(choice.Kind);
            auto scripted = std::make_unique<testing::ScriptedLine>();
            openedLine = scripted.get();
            // Runs inside the hook, after openedLine is set, so the first case can drop carrier on
            // the new line.
            c.loseTheCaller();
            return scripted;
        };
        EXPECT_EQ(Init("DH31.CFG", "1"), 0);
        // Clears the SIGHUP request so it cannot end a later case or test.
        ClearTerminationRequest();
        EXPECT_EQ(Door().Ending, EndReason::kCarrierLost);
        EXPECT_EQ(Row(1), "Carrier Lost!  There goes Alt-H <grin>!");
        const std::string log = ReadFile("DH3.LOG");
        // Skips the 20-character timestamp; the rest is the whole log, one error line.
        EXPECT_EQ(log.substr(std::min<std::size_t>(log.size(), 20)),
                  "node=1 error reason=carrier-lost detail=\"" + std::string(c.detail) + "\"\n");
    }
}

// dh3 <node> --connect HOST:PORT, as ENiGMA's socket mode runs a door: DOOR32.SYS names no socket,
// and the door connects to the port the BBS listens at.
TEST_F(DoorStartupTest, TheCommandLinesConnectionIsTheCallersLineWhateverTheDropFileSays) {
    struct Case {
        const char* what;
        const char* config;
        const char* dropFile;
        const char* target;
    };
    const Case cases[] = {
        {"ENiGMA's DOOR32.SYS without a socket", "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\n",
         "2\n-1\n38400\nENiGMA 1/2\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n", "127.0.0.1:2323"},
        {"a socket the drop file names", "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\nINTERNAL\r\n",
         "2\n9\n38400\nMystic\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n", "[::1]:2323"},
        {"a DOOR.SYS rate of 0, the caller at the keyboard", "BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\n",
         "COM0:\r\n0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nCalamity Jane\r\n", "localhost:2323"},
        {"an address CONNECTALLOW names",
         "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\nCONNECTALLOW 192.0.2.9 192.0.2.7\r\n",
         "2\n-1\n38400\nENiGMA 1/2\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n", "192.0.2.7:2323"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        std::filesystem::remove(directory / "DH3.LOG");
        WriteFile("DH31.CFG", c.config);
        // The drop file's name follows the configuration's BBSTYPE.
        WriteFile(std::string(c.config).find("DOOR32") != std::string::npos ? "DOOR32.SYS" : "DOOR.SYS",
                  c.dropFile);
        int attached = 0;
        Door().AttachSysopTerminal = [&attached] { ++attached; };
        opened.clear();
        EveryLineOpens();
        // The third DoorArguments field is the --connect target.
        ASSERT_EQ(Init("DH31.CFG", DoorArguments{"1", "", c.target}), std::nullopt);
        // Only a connect line is opened, whatever the drop file names, even a socket with
        // INTERNAL.
        EXPECT_EQ(opened, std::vector<LineKind>{LineKind::kConnect});
        EXPECT_EQ(Door().CallerLineChoice.Address.Text(), ParseTcpAddress(c.target)->Text());
        // Even the DOOR.SYS case with a rate of 0 is a remote visit once a connection is given.
        EXPECT_FALSE(Door().LocalMode);
        EXPECT_EQ(Door().FirstName, "Calamity");
        // The sysop's terminal is attached exactly once.
        EXPECT_EQ(attached, 1);  // standard input and output are the sysop's terminal
        EXPECT_EQ(standardOutput, "");
        const std::string log = ReadFile("DH3.LOG");
        EXPECT_NE(log.find(" node=1 start caller=\"Calamity Jane\""), std::string::npos) << log;
        EXPECT_NE(log.find(" local=no "), std::string::npos) << log;
        EXPECT_TRUE(log.ends_with(" line=connect\n")) << log;
    }
}

TEST_F(DoorStartupTest, AConnectionTheConfigurationDoesNotAllowEndsTheDoorBeforeTheDropFile) {
    struct Case {
        const char* target;
        const char* allowed;  // the configuration's CONNECTALLOW lines
        const char* why;
    };
    const std::string notOwn =
        " is not this computer's own address, and no CONNECTALLOW line of DH32.CFG allows it";
    const std::string noAddress =
        " is no address and port such as 127.0.0.1:2323 or [::1]:2323 (names other than localhost are not "
        "looked up)";
    const Case cases[] = {
        {"192.0.2.7:23", "", notOwn.c_str()},
        {"192.0.2.7:23", "CONNECTALLOW 192.0.2.8\r\n", notOwn.c_str()},
        {"bbs.example.com:23", "CONNECTALLOW bbs.example.com\r\n", noAddress.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StartOver();
        std::filesystem::remove(directory / "DH3.LOG");
        // No DOOR.SYS is written, yet the only error is the refusal, so the target is judged
        // before the drop file is read.
        WriteFile("DH32.CFG", "BBSTYPE GAP\r\nBBSFILE DOOR.SYS\r\n" + std::string(c.allowed));  // no DOOR.SYS
        opened.clear();
        EveryLineOpens();
        EXPECT_EQ(Init("DH32.CFG", DoorArguments{"2", "", c.target}), 0);
        const std::string refusal = "--connect " + std::string(c.target) + c.why;
        // A refused target opens no line, and the visit ends for the sysop.
        EXPECT_EQ(opened, std::vector<LineKind>{});
        EXPECT_EQ(Door().Ending, EndReason::kSysop);
        EXPECT_EQ(standardOutput, "");
        EXPECT_EQ(standardError, refusal + "\n");
        EXPECT_EQ(ReadFile("DH3.LOG"),
                  "2026-03-05 10:00:00 node=2 error reason=connect-not-allowed detail=\"" + refusal + "\"\n");
    }
}

TEST_F(DoorStartupTest, AConnectionThatIsNotMadeIsAHangUpBeforeTheVisit) {
    WriteFile("DH31.CFG", "BBSTYPE DOOR32\r\nBBSFILE DOOR32.SYS\r\n");
    WriteFile("DOOR32.SYS", "2\n-1\n38400\nENiGMA 1/2\n5\nCalamity Jane\nJane\n50\n45\n1\n1\n");
    const int port = testing::UnusedLoopbackPort();
    ASSERT_NE(port, 0);
    const std::string target = "127.0.0.1:" + std::to_string(port);
    // Uses the real line factory, so the connect fails as a real socket does.
    Door().OpenCallerLine = MakeCallerLine;  // the real line: nothing listens at the port
    EXPECT_EQ(Init("DH31.CFG", DoorArguments{"1", "", target}), 0);
    // A failed connect counts as lost carrier: HANG.TXT gets a line, and the log gets a
    // connect-failed error.
    EXPECT_EQ(Door().Ending, EndReason::kCarrierLost);
    EXPECT_EQ(Row(1), "No connection to the BBS at " + target + ": Connection refused");
    EXPECT_EQ(ReadFile("HANG.TXT"), "Calamity Jane Hung Up On Thursday March 5, 2026 at 10:00:00 a.m.\n");
    EXPECT_EQ(ReadFile("DH3.LOG"), "2026-03-05 10:00:00 node=1 error reason=connect-failed detail=\"" +
                                       target + ": Connection refused\"\n");
    EXPECT_EQ(standardOutput, "");
}

}  // namespace
}  // namespace dh3
