// dh3maint as cron and the sysop run it in a game directory: the maintenance run and the ranking
// bulletins a BBS shows its callers and its web page, read by the programs that will show them.

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "tests/e2e/ansi_reference.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/pipe_run.h"
#include "tests/e2e/player_bytes.h"
#include "tests/e2e/vterm_screen.h"

namespace dh3::e2e {
namespace {

const std::string kProgress = "Running Maint." + std::string(1738, '.') + ".Done!";

class MaintenanceProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareLocalGame(game);
        std::string players;
        for (const auto& [alias, gold] :
             {std::pair{"Calamity Jane", 90000}, std::pair{"<b>Bart</b> & Co", 50000},
              std::pair{"Jos\x82", 20000}}) {
            PlayerFields player;
            player.alias = alias;
            player.gold = gold;
            players += EncodePlayer(player);
        }
        game.Write("DH3USER.DAT", players);
    }

    PipeRunResult Maint(const std::vector<std::string>& options) {
        std::vector<std::string> command{ProgramPath("dh3maint")};
        command.insert(command.end(), options.begin(), options.end());
        return RunWithPipes(command, game.Path(), "");
    }

    // The exit code of a helper program run on a file of the game.
    int Check(const std::vector<std::string>& command) {
        PipeRunResult run = RunWithPipes(command, game.Path(), "");
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.errors, "") << command[0];
        return run.exitCode;
    }

    GameDirectory game;
};

TEST_F(MaintenanceProgramTest, TheRunWritesTheBulletinsThatBbsAndBrowserCanShow) {
    game.Write("DH31.CFG", std::string(kNodeConfig) + "BBSNAME Kestrel Ridge BBS\r\n");
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    PipeRunResult run = Maint({});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, kProgress);  // no camps: no line end
    EXPECT_NE(game.Read("DH3MAP.DAT"), mapBefore);

    // The web page is well-formed (XML's rules are stricter than HTML's) and escapes the names.
    EXPECT_EQ(Check({"xmllint", "--noout", "RANKINGS.HTML"}), 0);
    EXPECT_EQ(Check({"python3", "-c",
                     "import html.parser, sys\n"
                     "class Strict(html.parser.HTMLParser):\n"
                     "    def error(self, message): sys.exit(message)\n"
                     "Strict().feed(open('RANKINGS.HTML', encoding='utf-8', errors='strict').read())\n"}),
              0);
    const std::string html = game.Read("RANKINGS.HTML");
    EXPECT_NE(html.find("<td>&lt;B&gt;bart&lt;/b&gt; &amp; Co</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>Jos\xc3\xa9</td>"), std::string::npos);

    // The ANSI bulletin fills at most 23 rows of an 80 x 24 terminal: nothing scrolls away and the
    // BBS's own prompt has the last row.
    VtermScreen screen(24, 80);
    screen.Feed(Cp437ToUtf8ByIconv(game.Read("RANKINGS.ANS")));
    EXPECT_TRUE(screen.ScrolledOff().empty()) << screen.Dump();
    EXPECT_EQ(screen.CharacterAt(1, 1), "╔") << screen.Dump();
    EXPECT_NE(screen.Row(1).find("═ Kestrel Ridge BBS ═"), std::string::npos) << screen.Dump();
    EXPECT_NE(screen.Row(2).find("Player Rankings"), std::string::npos) << screen.Dump();
    // The date with its whole year: Ranked on MM/DD/YYYY.
    EXPECT_TRUE(std::regex_search(screen.Row(2), std::regex("Ranked on [01][0-9]/[0-3][0-9]/20[0-9][0-9] ")))
        << screen.Dump();
    EXPECT_NE(screen.Row(7).find("Calamity Jane"), std::string::npos) << screen.Dump();
    EXPECT_NE(screen.Row(9).find("José"), std::string::npos) << screen.Dump();
    EXPECT_EQ(screen.Row(24), "") << screen.Dump();
    EXPECT_EQ(screen.ColoursAt(3, 2), (CellColours{AnsiColour(14), AnsiColour(4)}));

    // As a BBS art viewer draws it: 80 columns of 8 pixels, at most 23 rows of 16.
    EXPECT_EQ(Check({"ansilove", "-q", "-o", "rankings.png", "RANKINGS.ANS"}), 0);
    const std::string png = game.Read("rankings.png");
    ASSERT_GE(png.size(), 24u);
    auto number = [&png](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<std::uint8_t>(png[i]);
        return value;
    };
    EXPECT_EQ(number(16), 640u);  // the width in the PNG header
    EXPECT_LE(number(20), 23u * 16u);

    const std::string text = game.Read("RANKINGS.TXT");
    EXPECT_NE(text.find("Jose"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with(std::string(31, ' ') + "Kestrel Ridge BBS\r\n")) << text;
    EXPECT_NE(html.find("<p class=\"bbs\">Kestrel Ridge BBS</p>"), std::string::npos) << html;
}

TEST_F(MaintenanceProgramTest, QuietPrintsNothingButErrors) {
    PipeRunResult run = Maint({"--quiet"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(game.Exists("RANKINGS.ANS"));

    std::filesystem::remove(game.Path() / "DH3MAP.DAT");
    PipeRunResult broken = Maint({"--quiet"});
    ASSERT_TRUE(broken.finished);
    EXPECT_EQ(broken.exitCode, 2);  // file not found
    EXPECT_EQ(broken.output, "");
    EXPECT_NE(broken.errors.find("Runtime error 2"), std::string::npos) << broken.errors;
    EXPECT_NE(broken.errors.find("DH3MAP.DAT"), std::string::npos) << broken.errors;
}

TEST_F(MaintenanceProgramTest, BulletinsOnlyLeavesTheGameAsItWas) {
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    const std::string playersBefore = game.Read("DH3USER.DAT");
    PipeRunResult run = Maint({"--bulletins-only"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "Bulletins written: RANKINGS.ANS RANKINGS.TXT RANKINGS.HTML\n");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), mapBefore);
    EXPECT_EQ(game.Read("DH3USER.DAT"), playersBefore);
    for (const char* bulletin : {"RANKINGS.ANS", "RANKINGS.TXT", "RANKINGS.HTML"})
        EXPECT_NE(game.Read(bulletin).find("Calamity Jane"), std::string::npos) << bulletin;
}

TEST_F(MaintenanceProgramTest, AnUnknownOptionIsRefusedBeforeAnythingChanges) {
    const std::string mapBefore = game.Read("DH3MAP.DAT");
    PipeRunResult run = Maint({"--quite"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.starts_with(
        "dh3maint: unknown switch --quite\nusage: dh3maint [--quiet] [--bulletins-only]\n"))
        << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(game.Read("DH3MAP.DAT"), mapBefore);
    EXPECT_FALSE(game.Exists("RANKINGS.TXT"));
}

}  // namespace
}  // namespace dh3::e2e
