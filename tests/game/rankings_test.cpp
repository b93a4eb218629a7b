/*
 * Tests the player rankings. A score is 7 × (gold div 10) plus 14 × (the men with the player plus
 * the men on squares the player guards). Zero scores are left out, and on equal scores the later
 * player is listed first. The fixture sets gold and men in the stored records, places guards on
 * map squares, and types one key per pause. Listing parses every listed line back into place, name
 * and score, so a test can compare the whole list at once.
 */
#include "game/rankings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "common/camp_file.h"
#include "common/text_helpers.h"
#include "tests/game/caller_screen.h"
#include "tests/game/game_test.h"

namespace dh3 {
namespace {

// Fixture that builds ranked players in the player file and reads back the lines the rankings
// command sends.
class RankingsTest : public testing::GameTest {
  protected:
    // A player with the gold and men given; returns its number.
    int AddRanked(const std::string& alias, std::int32_t gold, std::int32_t men) {
        // AddPlayer stores the men. The gold is then set on a copy read back from the file and
        // written over the same record.
        const int number = AddPlayer(alias, 1, 1, men);
        PlayerRecord player = Stored(number);
        player.Gold = gold;
        WritePlayer(player, number);
        return number;
    }
    void SetCaller(std::int32_t gold, std::int32_t men) {
        PlayerRecord& player = Visit().CurrentPlayer;
        player.Gold = gold;
        player.Men = men;
        // The stored record is rewritten too, because the ranking reads players from the file;
        // without that file it lists nothing.
        WritePlayer(player, Visit().PlayerNumber);
    }
    void Guard(int row, int column, int owner, std::int32_t men) {
        ChangeSquare(row, column, [&](MapCell& cell) {
            cell.GuardOwner = static_cast<std::int16_t>(owner);
            cell.GuardMen = men;
        });
    }
    // The listed lines: place, name and score, from the top.
    struct Listed {
        int place;
        std::string name;
        long long score;
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> Listing() {
        // Matches a white line of four spaces, the place and the name. The name is taken lazily so
        // that the padding goes to " +". Last comes a score, possibly negative, ending in CR LF.
        static const std::regex kLine("\x1b\\[1;37m    (\\d+) *([^\r]*?) +(-?\\d+)\r\n");
        std::vector<Listed> listed;
        for (std::sregex_iterator it(line->sent.begin(), line->sent.end(), kLine), end; it != end; ++it) {
            listed.push_back({std::stoi((*it)[1]), (*it)[2], std::stoll((*it)[3])});
        }
        return listed;
    }
    void Rank(int keys = 1) {
        line->TakeSent();
        // One space is typed per pause prompt the listing is expected to show.
        line->Type(std::string(static_cast<std::size_t>(keys), ' '));
        RankPlayers();
    }
};

TEST_F(RankingsTest, GoldAndMenMakeTheScoreInColumnsUnderTheHeadings) {
    // 95 gold and 3 men: 7 × 9 + 14 × 3 = 105.
    SetCaller(95, 3);  // (9 + 2 x 3) x 7
    Rank();
    EXPECT_NE(line->sent.find("\r\n\x1b[1;34mRanking Players... Please Wait!\r\n"), std::string::npos);
    EXPECT_NE(line->sent.find("\x1b[9;1H\x1b[1;37m    1         Kid Dusty                        105\r\n\r\n"
                              "\x1b[1;31mPress "),
              std::string::npos);
    auto screen = testing::CallerScreenOf(line->sent);
    // RowText takes a 1-based row and returns a string indexed from 0, so substr(4, …) starts at
    // screen column 5.
    EXPECT_EQ(screen->RowText(3).substr(4, 29), "Dustharrow 3, Player Rankings");
    EXPECT_EQ(screen->RowText(6).substr(4, 7), "Ranking");
    EXPECT_EQ(screen->RowText(6).substr(14, 10), "Playername");
    EXPECT_EQ(screen->RowText(6).substr(47, 5), "Score");
    // The frame spans 57 cells from column 3. Rows 2 and 7 hold a corner, 55 fill characters and a
    // corner. The middle rows hold a side character, 55 blanks and a side character.
    EXPECT_EQ(screen->RowText(2).substr(2, 57), "\xc9" + std::string(55, '\xcd') + "\xbb");
    EXPECT_EQ(screen->RowText(7).substr(2, 57), "\xc8" + std::string(55, '\xcd') + "\xbc");
    EXPECT_EQ(screen->RowText(4).substr(2, 57), "\xb3" + std::string(55, ' ') + "\xb3");
    // CellAt takes the column first, then the row.
    EXPECT_EQ(screen->CellAt(5, 3).attribute, 0x4E);   // yellow on red
    EXPECT_EQ(screen->CellAt(15, 6).attribute, 0x4B);  // cyan on red
    EXPECT_EQ(screen->CellAt(3, 5).attribute, 0x4F);   // the white frame on red
    // Place, name and score stand under their headings.
    EXPECT_EQ(screen->RowText(9).substr(0, 50), "    1         Kid Dusty                        105");
}

TEST_F(RankingsTest, ZeroScoresAreLeftOutAndEqualScoresListTheLaterPlayerFirst) {
    SetCaller(95, 3);                   // 105
    AddRanked("broke bill", 0, 0);      // 0: not listed
    AddRanked("LATE lucy", 95, 3);      // 105, later in the file
    AddRanked("rich rita", 10000, 10);  // 7140
    AddRanked("dead dan", 0, -1);       // -14
    AddRanked("poor pete", 9, 0);       // 0 as well: 9 div 10 is 0
    Rank();
    // Names are shown with each word capitalised and the rest in lower case, so "LATE lucy"
    // becomes "Late Lucy". Lucy ties with the caller at 105 and is listed first because her number
    // is higher.
    const std::vector<Listed> expected = {
        {1, "Rich Rita", 7140}, {2, "Late Lucy", 105}, {3, "Kid Dusty", 105}, {4, "Dead Dan", -14}};
    EXPECT_EQ(Listing(), expected);
}

TEST_F(RankingsTest, GuardsCountForTheirOwnerButCampsAndMercenariesDoNot) {
    SetCaller(0, 1);
    const int bart = AddRanked("bart", 0, 2);
    Guard(3, 3, bart, 10);
    // A guard on the far corner square counts too, so the scan reaches the last row and column.
    Guard(22, 79, bart, 5);
    Guard(1, 1, Visit().PlayerNumber, 4);
    Guard(5, 5, 0, 1000);  // mercenaries belong to nobody
    Guard(6, 6, bart, 0);
    CampRecord camp;
    camp.CampOwner = static_cast<std::int16_t>(bart);
    camp.CampMen = 500;
    WriteCamp(1, camp);
    // Camp 1 is placed on a square, yet its 500 men add nothing to Bart's score.
    ChangeSquare(7, 7, [](MapCell& cell) { cell.CampNumber = 1; });
    Rank();
    // Bart has 2 men with him plus 10 and 5 on guard: 17 × 14 = 238. The caller has 1 + 4, which
    // gives 70. The mercenaries, the empty guard and the camp add nothing, and neither player has
    // gold.
    const std::vector<Listed> expected = {{1, "Bart", 14 * (2 + 10 + 5)}, {2, "Kid Dusty", 14 * (1 + 4)}};
    EXPECT_EQ(Listing(), expected);
}

TEST_F(RankingsTest, OneHundredAndFiftyPlayersAreAllRanked) {
    struct Expected {
        int number;
        long long score;
    };
    std::vector<Expected> players = {{1, 1400}};  // the caller: 1000 gold, 50 men
    for (int i = 2; i <= 150; ++i) {
        const std::int32_t gold = (i * 37) % 500 * 10;  // ties and zeros among them
        const std::int32_t men = i % 7 == 0 ? 0 : i % 5;
        const int number = AddRanked("rider " + std::to_string(i), gold, men);
        Guard(1 + i % 22, 1 + i % 79, number, i % 3);
        // The expected score follows the same rule, with the guards placed just above added to
        // each rider's men.
        players.push_back({number, 7LL * (gold / 10) + 14LL * (men + i % 3)});
    }
    // Highest score first. On a tie the higher player number comes first, as the ranking lists the
    // later player first.
    std::stable_sort(players.begin(), players.end(), [](const Expected& a, const Expected& b) {
        return a.score != b.score ? a.score > b.score : a.number > b.number;
    });
    std::vector<Listed> expected;
    for (const Expected& player : players) {
        if (player.score == 0) continue;
        const std::string name = player.number == 1 ? "Kid Dusty" : "Rider " + std::to_string(player.number);
        expected.push_back({static_cast<int>(expected.size()) + 1, name, player.score});
    }
    // More than 100 listed lines make the listing stop at several pause prompts, which the 20
    // typed spaces answer.
    ASSERT_GT(expected.size(), 100u);
    Rank(20);  // the listing pauses every 23 lines
    EXPECT_EQ(Listing(), expected);
}

TEST_F(RankingsTest, WithoutAPlayerFileTheCommandEndsSilently) {
    std::filesystem::remove(kPlayerFileName);
    line->TakeSent();
    RankPlayers();  // no key is waited for
    // Only the waiting line is sent: no heading, no list and no prompt.
    EXPECT_EQ(line->sent, "\r\n\x1b[1;34mRanking Players... Please Wait!\r\n");
}

}  // namespace
}  // namespace dh3
