#pragma once
// The player rankings as bulletins for the BBS: RANKINGS.ANS for callers with ANSI (one screen of
// at most 23 rows, so a BBS shows it without paging), RANKINGS.TXT for the others (plain ASCII,
// 79 columns) and RANKINGS.HTML for the BBS's web page (one self-contained page, no scripts). The
// scores, order and ties are those of the game's R command.

#include <string>
#include <vector>

#include "common/player_ranking.h"
#include "platform/clock.h"

namespace dh3 {

inline constexpr const char* kRankingsAnsiName = "RANKINGS.ANS";
inline constexpr const char* kRankingsTextName = "RANKINGS.TXT";
inline constexpr const char* kRankingsHtmlName = "RANKINGS.HTML";

inline constexpr int kBulletinRows = 23;
// The places listed: the ANSI screen has room for 15; the text and the web page list 100.
inline constexpr std::size_t kAnsiPlaces = 15;
inline constexpr std::size_t kListedPlaces = 100;

// The bulletins of the ranking list, made on the day `when` (the date with its four-digit year)
// for the BBS of that name (CP437; none when empty).
std::string RankingsAnsi(const std::vector<RankingEntry>& ranked, const LocalTime& when,
                         const std::string& bbsName);
std::string RankingsText(const std::vector<RankingEntry>& ranked, const LocalTime& when,
                         const std::string& bbsName);
std::string RankingsHtml(const std::vector<RankingEntry>& ranked, const LocalTime& when,
                         const std::string& bbsName);

// Ranks the players of the game in the current directory (DH3USER.DAT with the guards of
// DH3MAP.DAT) and writes the three bulletins there, each replacing the old one whole, under the
// BBS's name from node 1's configuration. A game without players yet gets bulletins that say so.
void WriteBulletins();

}  // namespace dh3
