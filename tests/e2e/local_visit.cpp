/*
 * Builds and drives local visits of the dh3 door for the end-to-end tests. PrepareLocalGame must
 * run first: it writes node 1's configuration, the title file and an all-flat MAP.ASC, then has
 * dh3init turn them into DH3MAP.DAT. DoorCommand and its variants build the door's command line,
 * working directory and environment, fixing the random seed and optionally the clock. The Wait
 * helpers poll a PtySession's emulated screen. The dialogue helpers chain those waits, sending
 * each key only after its prompt shows and returning the first failed wait unchanged.
 */
#include "tests/e2e/local_visit.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/e2e/ansi_reference.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/pipe_run.h"

namespace dh3::e2e {

const char* const kNodeConfig =
    "; node 1 of the end-to-end tests\r\n"
    "BBSTYPE GAP\r\n"
    "STATUS ON\r\n"
    "STATFORE 14\r\n"
    "STATBACK 1\r\n"
    "SYSOPFIRST SAM\r\n"
    "SYSOPLAST HOUSTON\r\n"
    "MAXTIME 30\r\n"
    "COLOR\r\n";

int TitlePromptRow() {
    // Binary mode keeps the CR LF pairs and escape bytes of the title exactly as stored.
    std::ifstream in(FixturePath("DH3.ANS"), std::ios::binary);
    // For example, a title showing 20 lines puts the prompt on row 22.
    return CountShownLines(std::string(std::istreambuf_iterator<char>(in), {})) + 2;
}

void PrepareLocalGame(const GameDirectory& game) {
    game.Write("DH31.CFG", kNodeConfig);
    game.CopyFixture("DH3.ANS", "DH3.ANS");
    // 22 rows of 79 squares; a character the map text does not know is flat land.
    std::string plain;
    // Each row is 79 squares wide, matching the map width the tests assume.
    for (int row = 0; row < 22; ++row) plain += std::string(79, '.') + "\r\n";
    game.Write("MAP.ASC", plain);
    PipeRunResult setup = RunWithPipes({ProgramPath("dh3init"), "--new-game"}, game.Path(), "");
    // All three checks are needed, because a run can exit with code 0 and still leave no map
    // behind.
    if (!setup.finished || setup.exitCode != 0 || !game.Exists("DH3MAP.DAT")) {
        // Both output streams go into the message so a failing setup explains itself.
        throw std::runtime_error("dh3init --new-game made no map: " + setup.output + setup.errors);
    }
}

PtyOptions DoorCommand(const GameDirectory& game, const std::vector<std::string>& arguments, int columns,
                       int rows) {
    PtyOptions options;
    options.command = {ProgramPath("dh3")};
    // The caller's switches follow the program path in their given order.
    options.command.insert(options.command.end(), arguments.begin(), arguments.end());
    options.directory = game.Path();
    // No wandering encounter on the first square with this seed, so every visit reaches the menu.
    options.environment["DH3_SEED"] = "1";
    options.columns = columns;
    options.rows = rows;
    return options;
}

PipeRunResult RunDoorWithPipes(const GameDirectory& game, const std::vector<std::string>& arguments,
                               const std::string& input) {
    // The default 80 by 25 size only fills in the options, since a pipe run has no terminal size.
    const PtyOptions options = DoorCommand(game, arguments);
    return RunWithPipes(options.command, options.directory, input, options.environment);
}

PtyOptions DoorCommandAt(const std::string& dateTime, const GameDirectory& game,
                         const std::vector<std::string>& arguments) {
    // Starting from DoorCommand keeps DH3_SEED, so a dated visit draws the same numbers.
    PtyOptions options = DoorCommand(game, arguments);
    options.environment["DH3_DATE"] = dateTime;
    return options;
}

int AnsiColour(int pcColour) {
    // The PC numbers its colours blue-green-red, a terminal red-green-blue.
    static constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // Masking keeps the index within the 16 entries, so 17 reads entry 1.
    return kAnsi[pcColour & 15];
}

::testing::AssertionResult WaitForKeyPrompt(PtySession& door, int row) {
    static const std::string kPrompt = "Press [Any Key] To Continue:";
    // The prompt must start the row, so the same text elsewhere on that row does not count.
    return door.WaitUntil([row](const VtermScreen& screen) { return screen.Row(row).starts_with(kPrompt); },
                          "\"" + kPrompt + "\" on row " + std::to_string(row));
}

::testing::AssertionResult WaitForRowsWith(PtySession& door, const std::string& text, int count) {
    return door.WaitUntil(
        [&](const VtermScreen& screen) {
            int found = 0;
            // Each row counts once even if the text appears twice on it.
            for (int row = 1; row <= screen.Rows(); ++row)
                found += screen.Row(row).find(text) != std::string::npos;
            // An exact match is required, so more rows than expected also fail. This lets a test
            // tell a repeated prompt from the first one.
            return found == count;
        },
        std::to_string(count) + " rows with \"" + text + "\"");
}

::testing::AssertionResult EnterNames(PtySession& door, const std::string& first, const std::string& last) {
    // A failed wait is returned as is, so the caller sees which prompt never appeared.
    if (auto shown = door.WaitForText("Please enter your first name:"); !shown) return shown;
    door.Send(first + "\r");
    if (auto shown = door.WaitForText("Please enter your last name:"); !shown) return shown;
    door.Send(last + "\r");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CreatePlayer(PtySession& door, const std::string& first, const std::string& last,
                                        const std::string& alias) {
    if (auto done = EnterNames(door, first, last); !done) return done;
    return NewPlayerToStatusScreen(door, alias);
}

::testing::AssertionResult NewPlayerToStatusScreen(PtySession& door, const std::string& alias,
                                                   std::string_view enter) {
    if (auto shown = WaitForKeyPrompt(door, kTerminalNoticePromptRow); !shown) return shown;
    door.Send(" ");
    // The title's prompt row depends on the fixture, so it is computed rather than fixed.
    if (auto shown = WaitForKeyPrompt(door, TitlePromptRow()); !shown) return shown;
    door.Send(" ");
    if (auto shown = door.WaitForText("Do you wish to view the instructions (y/n):"); !shown) return shown;
    door.Send("n");
    if (auto shown = door.WaitForText("What do you wish to use for an alias:"); !shown) return shown;
    // Some terminals send something other than CR for Enter, so the ending is the caller's choice.
    door.Send(alias + std::string(enter));
    if (auto shown = door.WaitForText("Is this correct (y/n):"); !shown) return shown;
    door.Send("y");
    if (auto shown = door.WaitForText("Your Current Status"); !shown) return shown;
    return WaitForKeyPrompt(door, kStatusPromptRow);
}

::testing::AssertionResult LeaveThroughMainMenu(PtySession& door) {
    // The space answers the key prompt under the status screen. "turns left." then shows that the
    // main menu is up.
    door.Send(" ");
    if (auto shown = door.WaitForText("turns left."); !shown) return shown;
    door.Send("q");
    if (auto ended = door.WaitForExit(); !ended) return ended;
    // The screen is read after the exit, so it holds the program's last output.
    if (!door.Screen().Contains("Returning To BBS, Please Wait!")) {
        return ::testing::AssertionFailure() << "no goodbye on leaving:\n" << door.Screen().Dump();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace dh3::e2e
