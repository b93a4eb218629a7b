// Callers and sysops in UTF-8 terminals: a caller with CHARSET UTF8 sees in his terminal the
// screens a caller in code page 437 sees in an ANSI-BBS terminal, gets nothing but UTF-8, and his
// UTF-8 keys are read as the code page's characters; the monitor draws in the characters of the
// sysop's locale.

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <string>
#include <string_view>

#include "tests/e2e/ansi_reference.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/remote_visit.h"
#include "tests/e2e/screen_image.h"

namespace dh3::e2e {
namespace {

bool ValidUtf8(const std::string& text) {
    iconv_t converter = ::iconv_open("UTF-32LE", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    std::string out(in.size() * 4 + 4, '\0');
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    return result != static_cast<std::size_t>(-1);
}

// The bytes below 32 that a terminal acts on; any other would be swallowed by a UTF-8 terminal.
bool ActedOn(char c) {
    return std::string_view("\0\a\b\t\n\f\r\x1b", 8).find(c) != std::string_view::npos;
}

// The screens a new caller passes on his way: the title, the main menu and the map.
struct VisitScreens {
    ScreenImage title;
    ScreenImage menu;
    ScreenImage map;
};

// Waits until the main menu's prompt, "(?=Help)" and the ">" after it, stands on a row.
::testing::AssertionResult WaitForMenuPrompt(PtySession& door) {
    return door.WaitUntil(
        [](const VtermScreen& screen) {
            for (int row = 1; row <= screen.Rows(); ++row) {
                const std::string text = screen.Row(row);
                if (text.find("(?=Help)") != std::string::npos && text.ends_with(">")) return true;
            }
            return false;
        },
        "the main menu's prompt");
}

// A new caller who types `alias` as his alias: the title, the status screen, the main menu, the map
// and back, and Quit.
void PlayVisit(PtySession& door, const std::string& alias, VisitScreens& screens) {
    ASSERT_TRUE(WaitForKeyPrompt(door, kTerminalNoticePromptRow));
    door.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(door, TitlePromptRow()));
    screens.title = ScreenImage::Capture(door.Screen());
    door.Send(" ");
    ASSERT_TRUE(door.WaitForText("Do you wish to view the instructions (y/n):"));
    door.Send("n");
    ASSERT_TRUE(door.WaitForText("What do you wish to use for an alias:"));
    door.Send(alias + "\r");
    ASSERT_TRUE(door.WaitForText("Is this correct (y/n):"));
    door.Send("y");
    ASSERT_TRUE(WaitForKeyPrompt(door, kStatusPromptRow));
    door.Send(" ");
    ASSERT_TRUE(WaitForMenuPrompt(door));
    screens.menu = ScreenImage::Capture(door.Screen());
    door.Send("d");
    ASSERT_TRUE(door.WaitForText("Press Any Key To Continue."));
    screens.map = ScreenImage::Capture(door.Screen());
    door.Send(" ");
    ASSERT_TRUE(WaitForMenuPrompt(door));
    door.Send("q");
    ASSERT_TRUE(door.WaitForExit());
    EXPECT_EQ(door.ExitCode(), 0);
}

class CallerCharsetTest : public ::testing::Test {
  protected:
    // Node 1's caller, the configuration ending with `charsetLine`, the shipped map picture. His
    // terminal shows code page 437 as an ANSI-BBS terminal does, or takes the door's bytes as UTF-8.
    static PtyOptions Caller(const GameDirectory& game, const std::string& charsetLine, bool cp437Terminal) {
        PrepareRemoteGame(game);
        game.CopyShipped("MAP.ANS");
        game.Write("DH31.CFG", kRemoteNodeConfig + charsetLine);
        PtyOptions options = CallerCommand(game);
        options.callerTerminal = cp437Terminal;
        return options;
    }
};

TEST_F(CallerCharsetTest, AUtf8CallerSeesTheScreensOfACp437CallerInNothingButUtf8) {
    GameDirectory cp437Game;
    VisitScreens cp437;
    {
        PtySession door(Caller(cp437Game, "", true));
        ASSERT_NO_FATAL_FAILURE(PlayVisit(door, "Jos\x82", cp437));  // é in code page 437
    }
    GameDirectory utf8Game;
    VisitScreens utf8;
    PtySession door(Caller(utf8Game, "CHARSET UTF8\r\n", false));
    ASSERT_NO_FATAL_FAILURE(PlayVisit(door, "Jos\u00e9", utf8));

    const std::string& sent = door.Transcript();
    EXPECT_TRUE(ValidUtf8(sent));
    std::string swallowed;
    for (char c : sent) {
        if (static_cast<unsigned char>(c) < 32 && !ActedOn(c)) swallowed += c;
    }
    EXPECT_EQ(swallowed, "");
    // A UTF-8 caller is not asked whether his terminal is DH3-Term.
    EXPECT_EQ(sent.rfind("\x1b[0;37m\x1b[40m\x1b[2J\x1b[H\x1b[1;31mDH3-Term Not Detected!\r\n", 0), 0u)
        << ::testing::PrintToString(sent.substr(0, 40));
    EXPECT_NE(sent.find("\x1b[1;33m"), std::string::npos);  // the colours' sequences as they are

    const struct {
        const char* name;
        const ScreenImage& expected;
        const ScreenImage& shown;
        const char* holds;  // a character ASCII lacks that the screen shows
    } screens[] = {
        {"title", cp437.title, utf8.title, "\u2550"},  // double line
        {"main menu", cp437.menu, utf8.menu, "\u25ac\u25ac (?=Help) \u25ac\u25ac"},
        {"map", cp437.map, utf8.map, "You Are The \u263a on the screen."},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        EXPECT_EQ(FirstDifference(screen.expected, screen.shown, 80, 25), "") << screen.shown.Dump();
        EXPECT_NE(screen.shown.Dump().find(screen.holds), std::string::npos) << screen.shown.Dump();
    }
    EXPECT_NE(utf8.map.Dump().find("\u2591"), std::string::npos);  // the map picture's light shade

    // é was one key, the one a caller in code page 437 types; the name field makes it a dot.
    for (const GameDirectory* game : {&cp437Game, &utf8Game}) {
        EXPECT_EQ(DecodePlayer(game->Read("DH3USER.DAT")).alias, "Jos.");
    }
}

TEST_F(CallerCharsetTest, TheMonitorDrawsInTheCharactersOfTheSysopsLocale) {
    GameDirectory game;
    PtySession caller(Caller(game, "", true));
    ASSERT_TRUE(WaitForKeyPrompt(caller, kTerminalNoticePromptRow));
    caller.Send(" ");
    ASSERT_TRUE(WaitForKeyPrompt(caller, TitlePromptRow()));
    const ScreenImage title = ScreenImage::Capture(caller.Screen());
    ASSERT_NE(title.Dump().find("\u2550"), std::string::npos);

    struct Case {
        std::map<std::string, std::string> locale;
        bool utf8;
    };
    const Case cases[] = {
        {{}, true},  // no locale chosen
        {{{"LANG", "C.UTF-8"}}, true},
        {{{"LC_CTYPE", "C.CP437"}}, false},  // a terminal that shows code page 437 itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.locale));
        PtyOptions options;
        options.command = {ProgramPath("dh3"), "--monitor", "1"};
        options.directory = game.Path();
        options.environment = c.locale;
        PtySession monitor(options);
        ASSERT_TRUE(monitor.WaitUntil(
            [&](const VtermScreen& screen) {
                caller.ReadPending();
                return screen.Row(TitlePromptRow()).starts_with("Press [Any Key] To Continue:");
            },
            "the title on the monitor"));
        const std::string drawn = monitor.Transcript();
        monitor.Send("\x1d");  // Ctrl-] leaves
        ASSERT_TRUE(monitor.WaitForExit());

        EXPECT_EQ(ValidUtf8(drawn), c.utf8);
        VtermScreen sysopsTerminal(25, 80);
        sysopsTerminal.Feed(c.utf8 ? drawn : Cp437AsBbsTerminalShows(drawn));
        const ScreenImage shown = ScreenImage::Capture(sysopsTerminal);
        EXPECT_EQ(FirstDifference(title, shown, 80, TitlePromptRow() - 1), "") << shown.Dump();
    }
}

}  // namespace
}  // namespace dh3::e2e
