#pragma once
// The steps of a local visit of dh3 that several end-to-end tests share: the game directory of
// node 1, the door's command, the waits for its prompts and the new-player dialogue.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/pty_session.h"

namespace dh3::e2e {

// Node 1's configuration: the sysop SAM HOUSTON, the status line yellow on blue, and a MAXTIME
// that a local visit does not obey. DOS line ends, as the setup program of the BBS wrote them.
extern const char* const kNodeConfig;
// The status line's colours in that configuration (PC colours).
constexpr int kStatusForeground = 14;
constexpr int kStatusBackground = 1;

// The rows where "Press [Any Key] To Continue:" stands on the screens of a visit.
constexpr int kTerminalNoticePromptRow = 7;
constexpr int kStatusPromptRow = 14;
// The row of that prompt under the title file: its lines, an empty line, the prompt.
int TitlePromptRow();

// A game ready for a local visit: DH31.CFG, the title file DH3.ANS from the fixtures, and a fresh
// map of open flat land made by dh3init.
void PrepareLocalGame(const GameDirectory& game);

// dh3 with the arguments in the game directory, in a terminal of the size, with fixed random draws.
PtyOptions DoorCommand(const GameDirectory& game, const std::vector<std::string>& arguments, int columns = 80,
                       int rows = 25);
// dh3 with the arguments in the game directory, its standard input, output and error pipes, with
// the same fixed random draws.
PipeRunResult RunDoorWithPipes(const GameDirectory& game, const std::vector<std::string>& arguments,
                               const std::string& input);
// The same under a clock that starts at the date and time ("2026-03-05 10:00:00").
PtyOptions DoorCommandAt(const std::string& dateTime, const GameDirectory& game,
                         const std::vector<std::string>& arguments);

// The index a standard terminal's 16-colour palette gives the PC colour.
int AnsiColour(int pcColour);

// Waits until the key prompt stands at the start of the row.
::testing::AssertionResult WaitForKeyPrompt(PtySession& door, int row);
// Waits until the text stands on `count` rows of the screen.
::testing::AssertionResult WaitForRowsWith(PtySession& door, const std::string& text, int count);

// Answers the name prompts of /L.
::testing::AssertionResult EnterNames(PtySession& door, const std::string& first, const std::string& last);
// From the name prompts to the status screen of a new player who takes the alias at once.
::testing::AssertionResult CreatePlayer(PtySession& door, const std::string& first, const std::string& last,
                                        const std::string& alias);
// The same from the companion-terminal notice on, for a caller whose name the door knows: the
// notice, the title, no instructions, the alias (ended by `enter`, the terminal's Enter) and its
// confirmation, up to the key prompt under the status screen. Each key waits for its prompt: a key
// typed while the title is shown would be taken by the display.
::testing::AssertionResult NewPlayerToStatusScreen(PtySession& door, const std::string& alias,
                                                   std::string_view enter = "\r");
// From the key prompt under the status screen through the main menu's Quit to the program's end.
::testing::AssertionResult LeaveThroughMainMenu(PtySession& door);

}  // namespace dh3::e2e
