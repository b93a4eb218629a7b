/*
 * Checks the three rankings bulletins (the ANSI screen, the plain text and the web page) built by
 * RankingsAnsi, RankingsText and RankingsHtml from a ranked list, a local time and a BBS name.
 * WriteBulletins writes them to files from the player file, the map's guards and node 1's
 * configuration. Helpers split CR LF output into lines and strip ANSI sequences, so widths and
 * columns are measured on what the screen shows. The direct tests cover layout, escaping and the
 * empty list; the fixture tests cover scoring, ties and where the BBS name is read.
 */
#include "maint/bulletins.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "common/map_store.h"
#include "common/player_file.h"
#include "tests/support/door_test.h"

namespace dh3 {
namespace {

const LocalTime kMarch5{2026, 3, 5, 4, 10, 0, 0, 0};
// An empty name: the bulletins then leave the BBS name out.
const std::string kNoBbs;

std::vector<RankingEntry> Riders(int count) {
    std::vector<RankingEntry> ranked;
    // Rider i scores 10000 − i, so the list is already in order: 9999, 9998 and so on.
    for (int i = 1; i <= count; ++i) ranked.push_back({"Rider " + std::to_string(i), 10000 - i});
    return ranked;
}

// The lines of a CR LF text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each CR LF ends a line; text after the last CR LF is not collected, so the check after the
    // loop fails on it.
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// The lines of the ANSI bulletin, which resets the colours after the last one.
std::vector<std::string> AnsiLines(const std::string& ansi) {
    EXPECT_TRUE(ansi.starts_with("\x1b[0m\x1b[2J\x1b[H"));
    EXPECT_TRUE(ansi.ends_with("\r\n\x1b[0m"));
    // Drops the closing four-byte reset, leaving the last CR LF to end the last line.
    return Lines(ansi.substr(0, ansi.size() - 4));
}

// The characters a line of the ANSI bulletin puts on the screen, its colour changes left out.
std::string Visible(const std::string& line) {
    // Matches an escape, a bracket, digits and semicolons, then one letter, so cursor moves are
    // removed along with colour changes.
    static const std::regex kSequence("\x1b\\[[0-9;]*[A-Za-z]");
    return std::regex_replace(line, kSequence, "");
}

TEST(BulletinsTest, TheAnsiScreenFitsTwentyThreeRowsOf79Columns) {
    // Names that are absent, short, or 70 characters long, each against 0, 1, 15, 16 and 250
    // players, around the 15 places the screen lists.
    for (const std::string& bbs : {kNoBbs, std::string("Kestrelle ][ BBS"), std::string(70, 'K')}) {
        for (int count : {0, 1, 15, 16, 250}) {
            SCOPED_TRACE(std::to_string(count) + " players at " + bbs);
            const std::vector<std::string> lines = AnsiLines(RankingsAnsi(Riders(count), kMarch5, bbs));
            EXPECT_LE(lines.size(), static_cast<std::size_t>(kBulletinRows));
            for (const std::string& line : lines) EXPECT_LE(Visible(line).size(), 79u) << Visible(line);
            // The top line spans exactly 79 columns in every case here.
            EXPECT_EQ(Visible(lines[0]).size(), 79u);
            EXPECT_NE(Visible(lines[1]).find("Ranked on 03/05/2026"), std::string::npos);
        }
    }
}

TEST(BulletinsTest, TheBulletinsNameTheBbs) {
    const std::string bbs = "Jos\x82's <Dusty> & Saloon";  // CP437 \x82 is é
    const std::vector<std::string> ansi = AnsiLines(RankingsAnsi(Riders(3), kMarch5, bbs));
    // In the middle of the frame's top, light cyan on red.
    const std::string top = Visible(ansi[0]);
    // The 23-character name with a blank on each side is 25 long; (77 − 25) / 2 = 26 fill
    // characters go left and 77 − 26 − 25 = 26 right, between the two corners.
    const std::string named = " " + bbs + " ";
    const std::size_t left = (77 - named.size()) / 2;
    EXPECT_EQ(top, "\xc9" + std::string(left, '\xcd') + named +
                       std::string(77 - left - named.size(), '\xcd') + "\xbb");
    EXPECT_NE(ansi[0].find("\x1b[0;1;36;41m" + named), std::string::npos);
    EXPECT_EQ(Visible(AnsiLines(RankingsAnsi(Riders(3), kMarch5, kNoBbs))[0]),
              "\xc9" + std::string(77, '\xcd') + "\xbb");

    // In the text the CP437 byte becomes a plain e, and the 23-character name is centred after (79
    // − 23) / 2 = 28 blanks.
    const std::vector<std::string> text = Lines(RankingsText(Riders(3), kMarch5, bbs));
    EXPECT_EQ(text[0], std::string(28, ' ') + "Jose's <Dusty> & Saloon");  // in the middle of 79 columns
    EXPECT_TRUE(text[1].starts_with("Dustharrow ]I[ - Player Rankings ")) << text[1];
    EXPECT_EQ(Lines(RankingsText(Riders(3), kMarch5, kNoBbs))[0].substr(0, 14), "Dustharrow ]I[");

    // The page converts the byte to UTF-8 and escapes the apostrophe, angle brackets and
    // ampersand, in the title and in the name paragraph.
    const std::string html = RankingsHtml(Riders(3), kMarch5, bbs);
    EXPECT_NE(html.find("<title>Dustharrow ]I[ - Player Rankings - Jos\xc3\xa9&#39;s &lt;Dusty&gt; &amp; "
                        "Saloon</title>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<p class=\"bbs\">Jos\xc3\xa9&#39;s &lt;Dusty&gt; &amp; Saloon</p>\n<h1>"),
              std::string::npos)
        << html;
    // With no name the paragraph is left out.
    EXPECT_EQ(RankingsHtml(Riders(3), kMarch5, kNoBbs).find("class=\"bbs\""), std::string::npos);
}

// A listed place: the number right-aligned in columns 8 to 11, the name from column 16, the score
// right-aligned ending in column 64, as the headings above them.
void ExpectPlace(const std::string& line, const std::string& place, const std::string& name,
                 const std::string& score) {
    // Every place line is exactly 64 characters; place "1" is 10 blanks then 1, filling to column
    // 11.
    ASSERT_EQ(line.size(), 64u) << line;
    EXPECT_EQ(line.substr(0, 11), std::string(11 - place.size(), ' ') + place) << line;
    EXPECT_EQ(line.substr(11, 4 + name.size()), "    " + name) << line;
    EXPECT_EQ(line.substr(64 - score.size() - 1), " " + score) << line;
}

TEST(BulletinsTest, TheAnsiScreenListsTheTopFifteenUnderItsHeadings) {
    std::vector<RankingEntry> ranked = Riders(40);
    ranked[1].Name = "Esc\x1b[2JCape";  // an alias must not move the caller's cursor
    const std::vector<std::string> lines = AnsiLines(RankingsAnsi(ranked, kMarch5, kNoBbs));
    ASSERT_EQ(lines.size(), 23u);
    ExpectPlace(Visible(lines[4]), "Rank", "Cowboy", "Score");
    ExpectPlace(Visible(lines[6]), "1", "Rider 1", "9999");
    // The escape byte shows as "?", so the name cannot carry a control sequence.
    ExpectPlace(Visible(lines[7]), "2", "Esc?[2JCape", "9998");
    ExpectPlace(Visible(lines[20]), "15", "Rider 15", "9985");
    EXPECT_NE(Visible(lines[22]).find("The top 15 of 40 cowboys."), std::string::npos);
    // The places in gold, silver and bronze, then cyan; names white, scores light green.
    EXPECT_TRUE(lines[6].starts_with("       \x1b[0;1;33;40m   1    \x1b[0;1;37;40mRider 1"));
    EXPECT_TRUE(lines[8].starts_with("       \x1b[0;33;40m   3"));
    EXPECT_NE(lines[9].find("\x1b[0;36;40m   4    \x1b[0;1;37;40mRider 4"), std::string::npos);
    // The score is right-aligned in its light green field: 11 blanks, then 9996.
    EXPECT_TRUE(lines[9].ends_with("\x1b[0;1;32;40m" + std::string(11, ' ') + "9996"));
}

TEST(BulletinsTest, TheTextIsAsciiIn79ColumnsAndListsTheTopHundred) {
    std::vector<RankingEntry> ranked = Riders(150);
    ranked[0].Name =
        "Jos\x82 \x80"
        "arlos\x01";  // CP437 é and Ç, and a control character
    const std::vector<std::string> lines = Lines(RankingsText(ranked, kMarch5, kNoBbs));
    ASSERT_EQ(lines.size(), 3u + 2u + 100u + 2u);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 79u) << line;
        // Only printable ASCII, 32 to 126, is allowed.
        for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
    }
    EXPECT_TRUE(lines[0].starts_with("Dustharrow ]I[ - Player Rankings ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" Ranked on 03/05/2026")) << lines[0];
    EXPECT_EQ(lines[1], std::string(79, '='));
    ExpectPlace(lines[3], "Rank", "Cowboy", "Score");
    // The CP437 letters lose their accents and the control character becomes "?".
    ExpectPlace(lines[5], "1", "Jose Carlos?", "9999");
    ExpectPlace(lines[104], "100", "Rider 100", "9900");
    EXPECT_NE(lines[106].find("The top 100 of 150 cowboys."), std::string::npos);
}

TEST(BulletinsTest, TheWebPageEscapesNamesAndShowsCp437AsUnicode) {
    // Markup in a name and CP437 bytes must reach the page as escaped text and UTF-8.
    std::vector<RankingEntry> ranked{{"<script>alert(1)</script>", 700}, {"Jos\x82 & \"Sons\"", 105}};
    const std::string html = RankingsHtml(ranked, kMarch5, kNoBbs);
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"));
    EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Jos\xc3\xa9 &amp; &quot;Sons&quot;</td>"), std::string::npos);
    EXPECT_NE(html.find("<time datetime=\"2026-03-05\">03/05/2026</time>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"first\"><td class=\"place\">1</td>"), std::string::npos);
    // One page: no scripts, no links to other files.
    for (const char* outside : {"<link", "src=", "href=", "url(", "@import"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST(BulletinsTest, AGameWithoutRankedPlayersSaysSo) {
    const char* kNobody = "No cowboy has made his mark yet";
    EXPECT_NE(RankingsAnsi({}, kMarch5, kNoBbs).find(kNobody), std::string::npos);
    EXPECT_NE(RankingsText({}, kMarch5, kNoBbs).find(kNobody), std::string::npos);
    const std::string html = RankingsHtml({}, kMarch5, kNoBbs);
    EXPECT_NE(html.find(kNobody), std::string::npos);
    // No table is written when nobody is ranked.
    EXPECT_EQ(html.find("<table>"), std::string::npos);
}

class WriteBulletinsTest : public testing::DoorTest {
  protected:
    // Appends a record with only the alias, gold and men set; the order of the calls gives the
    // player numbers, counting from 1, that guard owners refer to.
    void AddPlayer(const std::string& alias, std::int32_t gold, std::int32_t men) {
        PlayerRecord player;
        player.Alias = alias;
        player.Gold = gold;
        player.Men = men;
        AppendPlayer(player);
    }
    struct Guards {
        int row, column, owner;
        std::int32_t men;
    };
    // DH3MAP.DAT: open land with men on guard on the squares given.
    void WriteMap(std::initializer_list<Guards> guarded) {
        // Starts from a fresh map store, puts each guarded square, saves DH3MAP.DAT, then releases
        // the store.
        InitMapStore();
        for (const Guards& guards : guarded) {
            MapCell square;
            square.GuardOwner = static_cast<std::int16_t>(guards.owner);
            square.GuardMen = guards.men;
            PutCell(square, guards.row, guards.column);
        }
        SaveMap();
        ReleaseMapStore();
    }
    // The text bulletin's list: "name score" per place.
    std::vector<std::string> Listed() {
        std::vector<std::string> listed;
        std::istringstream text(ReadFile(kRankingsTextName));
        // Matches a place line: blanks, the number, four blanks, the name (shortest match),
        // blanks, the score, and the CR that getline leaves when splitting on LF. Heading lines
        // don't match and are skipped.
        static const std::regex kPlace(" +\\d+    (.*?) +(-?\\d+)\r");
        std::smatch match;
        for (std::string line; std::getline(text, line);) {
            if (std::regex_match(line, match, kPlace))
                listed.push_back(match[1].str() + " " + match[2].str());
        }
        return listed;
    }
};

// The scores, order and ties of the game's R command.
TEST_F(WriteBulletinsTest, RanksThePlayersWithTheirGuardsAsTheGameDoes) {
    AddPlayer("kid dusty", 95, 3);                               // 105
    AddPlayer("broke bill", 0, 0);                               // 0: not listed
    AddPlayer("LATE lucy", 95, 3);                               // 105, later in the file: first of the two
    AddPlayer("bart", 0, 2);                                     // 14 x (2 + 15) with his guards
    AddPlayer("dead dan", 0, -1);                                // -14
    WriteMap({{3, 3, 4, 10}, {22, 79, 4, 5}, {5, 5, 0, 1000}});  // mercenaries belong to nobody
    WriteBulletins();
    // Bart is the fourth record, so the 10 and 5 men guarding for owner 4 add to his 2; the tie at
    // 105 lists the later record first; a zero score is left out, but a negative one is listed.
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"Bart 238", "Late Lucy 105", "Kid Dusty 105", "Dead Dan -14"}));
    EXPECT_NE(ReadFile(kRankingsAnsiName).find("Late Lucy"), std::string::npos);
    EXPECT_NE(ReadFile(kRankingsHtmlName).find("<td>Kid Dusty</td>"), std::string::npos);
}

TEST_F(WriteBulletinsTest, WithoutAPlayerFileTheBulletinsSayNobodyIsRankedYet) {
    // An empty map and no player file: nothing is listed, and each bulletin says so.
    WriteMap({});
    WriteBulletins();
    EXPECT_TRUE(Listed().empty());
    for (const char* name : {kRankingsAnsiName, kRankingsTextName, kRankingsHtmlName})
        EXPECT_NE(ReadFile(name).find("No cowboy has made his mark yet"), std::string::npos) << name;
}

// Node 1's BBSNAME, read as the door reads the configuration; no file or no line: no name.
TEST_F(WriteBulletinsTest, TheBbsNameComesFromNodeOnesConfiguration) {
    struct Case {
        const char* what;
        const char* configuration;  // nullptr: no DH31.CFG
        const char* firstLine;      // of RANKINGS.TXT
    };
    // Without a name, the first line is this heading, its parts spaced out to 79 columns.
    const std::string heading =
        "Dustharrow ]I[ - Player Rankings" + std::string(27, ' ') + "Ranked on 03/05/2026";
    const Case cases[] = {
        {"no DH31.CFG", nullptr, heading.c_str()},
        {"no BBSNAME", "BBSTYPE GAP\r\nSYSOPFIRST Sam\r\n", heading.c_str()},
        {"a BBSNAME of blanks", "BBSNAME   \r\n", heading.c_str()},
        {"BBSNAME in any case, blanks around it dropped",
         "; BBSNAME Commented Out\r\nbbsname  Kestrel Ridge BBS \r\nMAXTIME 30\r\n",
         "                               Kestrel Ridge BBS"},
        {"the later line", "BBSNAME First\r\nBBSNAME Second Saloon\r\n",
         "                                 Second Saloon"},
    };
    WriteMap({});
    // The 17-character name gets (79 − 17) / 2 = 31 blanks before it, and the 13-character one
    // gets 33. The commented line and the surrounding blanks are dropped, and a later BBSNAME line
    // overrides an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed each round so an earlier case's file is not read in a case meant to have none.
        std::filesystem::remove(directory / "DH31.CFG");
        if (c.configuration != nullptr) WriteFile("DH31.CFG", c.configuration);
        WriteBulletins();
        const std::string text = ReadFile(kRankingsTextName);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.firstLine);
    }
    // The last case's name also appears in the ANSI frame and on the web page.
    EXPECT_NE(ReadFile(kRankingsAnsiName).find(" Second Saloon "), std::string::npos);
    EXPECT_NE(ReadFile(kRankingsHtmlName).find("<p class=\"bbs\">Second Saloon</p>"), std::string::npos);
}

}  // namespace
}  // namespace dh3
