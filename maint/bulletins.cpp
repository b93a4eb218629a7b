/*
 * Writes the player rankings as three bulletins: an ANSI screen, a plain text file and an HTML
 * page. All three come from one ranking, one time and one BBS name. WriteBulletins loads the map
 * only to total each owner's guard men, releases it, then ranks the player file with those totals.
 * Each builder draws a title with the date, followed by either a line inviting the first player or
 * a table of place, name and score with a count line. The two text forms share one column layout
 * and centre their lines in 79 columns.
 */
#include "maint/bulletins.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "common/map_store.h"
#include "common/text_helpers.h"
#include "maint/bbs_name.h"
#include "platform/cp437.h"
#include "platform/pc_colors.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

constexpr int kWidth = 79;  // a full 80th column makes some terminals wrap
constexpr const char* kTitle = "Dustharrow ]I[";
constexpr const char* kNobodyYet =
    "No cowboy has made his mark yet: be the first to ride for Dustharrow ]I[!";

// The table's columns: the place right-aligned in 4 from column 8, the name in 32 from column 16,
// the score right-aligned in 15 ending in column 64.
constexpr int kIndent = 7;
// 4 + 4 + 32 + 2 + 15 after an indent of 7 makes 64, the score's last column; changing one width
// shifts every later column in both text forms.
constexpr std::size_t kPlaceWidth = 4;
constexpr std::size_t kNameWidth = 32;
constexpr std::size_t kScoreWidth = 15;
constexpr const char* kPlaceGap = "    ";
constexpr const char* kNameGap = "  ";

// Cuts a longer text to width and pads a shorter one, so a long alias cannot push the score column
// out.
std::string LeftIn(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text + std::string(width - text.size(), ' ');
}

// A text already at or over width is returned whole, neither padded nor cut.
std::string RightIn(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// An alias as CP437 for the ANSI screen: control characters would move the caller's cursor.
std::string ScreenName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Each control byte becomes one '?', so the length stays that of the alias and the columns
        // still line up.
        if (byte < 32 || byte == 127) c = '?';
    }
    return shown;
}

// An alias in ASCII: accented letters lose their accents, other signs become "?".
std::string AsciiName(const std::string& name) {
    // CP437 128 to 165: Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ á í ó ú ñ Ñ
    static constexpr std::string_view kUnaccented = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
    std::string ascii;
    for (char c : name) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Printable ASCII is kept, and bytes from 128 up to the table's end take their table
        // letter. Everything else, control bytes included, becomes '?'. Each byte yields exactly
        // one character, so widths hold.
        if (byte >= 32 && byte < 127) {
            ascii += c;
        } else if (byte >= 128 && byte - 128u < kUnaccented.size()) {
            ascii += kUnaccented[byte - 128u];
        } else {
            ascii += '?';
        }
    }
    return ascii;
}

// Takes CP437 text: the five HTML-special characters become entities, and every other byte is
// re-encoded as UTF-8 to match the page's utf-8 charset.
std::string HtmlEscaped(const std::string& cp437) {
    std::string html;
    for (char c : cp437) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                AppendUtf8(html, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
        }
    }
    return html;
}

// The blanks that put a text of this length in the middle of the 79 columns.
std::string CenteringFor(std::size_t length) {
    // A 49-character text gets (79 - 49) / 2 = 15 blanks; a text of 79 or more gets none.
    return std::string(length < kWidth ? (kWidth - length) / 2 : 0, ' ');
}

// MM/DD/YYYY: a bulletin outlives the century a two-digit year stands for.
std::string BulletinDate(const LocalTime& when) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", when.month, when.day, when.year);
    return date;
}

std::string RankedOnText(const LocalTime& when) {
    return "Ranked on " + BulletinDate(when);
}

// "The top 15 of 42 cowboys." or "42 cowboys." under the list.
std::string CountText(std::size_t ranked, std::size_t shown) {
    // 42 ranked and 15 shown gives "The top 15 of 42 cowboys."; 1 ranked gives "1 cowboy.", since
    // nothing is cut.
    const std::string cowboys = ranked == 1 ? " cowboy." : " cowboys.";
    if (ranked > shown) return "The top " + std::to_string(shown) + " of " + std::to_string(ranked) + cowboys;
    return std::to_string(ranked) + cowboys;
}

constexpr const char* kInvitation = "Ride for Dustharrow ]I[ from the doors menu!";

std::size_t Shown(const std::vector<RankingEntry>& ranked, std::size_t most) {
    return ranked.size() < most ? ranked.size() : most;
}

// Colour changes of the game's kind: bright foregrounds through attribute 1.
std::string Sgr(int foreground, int background = 0) {
    // Every change starts from a reset (0), so no attribute carries over from the last one.
    // Foregrounds 8 and up add the bold attribute 1, and AnsiHueOf gives the hue added to 30 or
    // 40; backgrounds never get bold.
    return std::string("\x1b[0;") + (foreground >= 8 ? "1;" : "") +
           std::to_string(30 + AnsiHueOf(foreground)) + ";" + std::to_string(40 + AnsiHueOf(background)) +
           "m";
}

// The first three places in gold, silver and bronze.
int PlaceColor(std::size_t place) {
    switch (place) {
        case 1:
            return 14;
        case 2:
            return 15;
        case 3:
            return 6;
        default:
            return 3;
    }
}

// The top of the ANSI screen's frame, with the BBS's name in the middle of it when there is one.
std::string TopFrame(const std::string& bbsName, const std::string& frameColor) {
    // The name is cut to 73 characters so that, with its two spaces, it leaves at least one frame
    // character on each side; ScreenName keeps the length. For "Abc", the 5-character name gets
    // (77 - 5) / 2 = 36 frame characters on the left and 77 - 36 - 5 = 36 on the right.
    const std::size_t inside = kWidth - 2;
    if (bbsName.empty()) return frameColor + "\xc9" + std::string(inside, '\xcd') + "\xbb";
    const std::string name = " " + ScreenName(bbsName.substr(0, inside - 4)) + " ";
    const std::size_t left = (inside - name.size()) / 2;
    return frameColor + "\xc9" + std::string(left, '\xcd') + Sgr(11, 4) + name + frameColor +
           std::string(inside - left - name.size(), '\xcd') + "\xbb";
}

}  // namespace

std::string RankingsAnsi(const std::vector<RankingEntry>& ranked, const LocalTime& when,
                         const std::string& bbsName) {
    const std::string frameColor = Sgr(15, 4);
    const std::string inside(kWidth - 2, '\xcd');
    const std::string title = std::string("  ") + kTitle;
    const std::string subtitle = "  \xfe  Player Rankings";
    const std::string date = RankedOnText(when) + "  ";
    // Resets attributes, clears the screen and homes the cursor before anything is drawn.
    std::string ansi = "\x1b[0m\x1b[2J\x1b[H";
    ansi += TopFrame(bbsName, frameColor) + "\r\n";
    // The blanks between subtitle and date fill the 77 inner columns: the title's 16, the
    // subtitle's 20, and the date's 22 with its blanks leave 19.
    ansi += "\xba" + Sgr(14, 4) + title + frameColor + subtitle +
            std::string(kWidth - 2 - title.size() - subtitle.size() - date.size(), ' ') + Sgr(11, 4) + date +
            frameColor + "\xba\r\n";
    ansi += "\xc8" + inside + "\xbc" + Sgr(7) + "\r\n\r\n";
    // With nobody ranked, the screen ends after the invitation line, with no table or count.
    if (ranked.empty()) {
        ansi += CenteringFor(std::string_view(kNobodyYet).size()) + Sgr(14) + kNobodyYet + "\r\n";
        return ansi + "\x1b[0m";
    }

    const std::string indent(kIndent, ' ');
    ansi += indent + Sgr(11) + RightIn("Rank", kPlaceWidth) + kPlaceGap + LeftIn("Cowboy", kNameWidth) +
            kNameGap + RightIn("Score", kScoreWidth) + "\r\n";
    ansi += indent + Sgr(1) + std::string(kPlaceWidth, '\xc4') + kPlaceGap + std::string(kNameWidth, '\xc4') +
            kNameGap + std::string(kScoreWidth, '\xc4') + "\r\n";
    // The ANSI screen lists at most kAnsiPlaces, while the text and HTML forms use kListedPlaces.
    const std::size_t shown = Shown(ranked, kAnsiPlaces);
    for (std::size_t place = 1; place <= shown; ++place) {
        const RankingEntry& entry = ranked[place - 1];
        ansi += indent + Sgr(PlaceColor(place)) + RightIn(std::to_string(place), kPlaceWidth) + kPlaceGap +
                Sgr(15) + LeftIn(ScreenName(entry.Name), kNameWidth) + kNameGap + Sgr(10) +
                RightIn(std::to_string(entry.Score), kScoreWidth) + "\r\n";
    }
    const std::string count = CountText(ranked.size(), shown) + "  ";
    // The count and the invitation are centred as one line, each in its own colour.
    ansi += "\r\n" + CenteringFor(count.size() + std::string_view(kInvitation).size()) + Sgr(6) + count +
            Sgr(14) + kInvitation + "\r\n";
    return ansi + "\x1b[0m";
}

std::string RankingsText(const std::vector<RankingEntry>& ranked, const LocalTime& when,
                         const std::string& bbsName) {
    const std::string heading = std::string(kTitle) + " - Player Rankings";
    const std::string date = RankedOnText(when);
    // The name is cut to 79 bytes before AsciiName, which keeps one character per byte, so
    // CenteringFor never sees more than 79.
    const std::string bbs = AsciiName(bbsName.substr(0, kWidth));
    std::string text = bbs.empty() ? "" : CenteringFor(bbs.size()) + bbs + "\r\n";
    // The date sits at the right edge: the 32-character heading and the 20-character date leave 27
    // blanks between them.
    text += heading + std::string(kWidth - heading.size() - date.size(), ' ') + date + "\r\n";
    text += std::string(kWidth, '=') + "\r\n\r\n";
    const std::string indent(kIndent, ' ');
    if (ranked.empty()) return text + CenteringFor(std::string_view(kNobodyYet).size()) + kNobodyYet + "\r\n";

    text += indent + RightIn("Rank", kPlaceWidth) + kPlaceGap + LeftIn("Cowboy", kNameWidth) + kNameGap +
            RightIn("Score", kScoreWidth) + "\r\n";
    text += indent + std::string(kPlaceWidth, '-') + kPlaceGap + std::string(kNameWidth, '-') + kNameGap +
            std::string(kScoreWidth, '-') + "\r\n";
    const std::size_t shown = Shown(ranked, kListedPlaces);
    for (std::size_t place = 1; place <= shown; ++place) {
        const RankingEntry& entry = ranked[place - 1];
        std::string line = indent + RightIn(std::to_string(place), kPlaceWidth) + kPlaceGap +
                           LeftIn(AsciiName(entry.Name), kNameWidth) + kNameGap +
                           RightIn(std::to_string(entry.Score), kScoreWidth);
        text += line + "\r\n";
    }
    const std::string footer = CountText(ranked.size(), shown) + "  " + kInvitation;
    return text + "\r\n" + CenteringFor(footer.size()) + footer + "\r\n";
}

std::string RankingsHtml(const std::vector<RankingEntry>& ranked, const LocalTime& when,
                         const std::string& bbsName) {
    char isoDate[16];
    // The machine-readable datetime uses year-month-day, while the visible date keeps the
    // bulletins' month/day/year.
    std::snprintf(isoDate, sizeof isoDate, "%04d-%02d-%02d", when.year, when.month, when.day);
    std::string html =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        "<title>Dustharrow ]I[ - Player Rankings" +
        (bbsName.empty() ? std::string() : " - " + HtmlEscaped(bbsName)) +
        "</title>\n"
        "<style>\n"
        "body { background: #000; color: #aaa; margin: 2em auto; max-width: 46em; padding: 0 1em;\n"
        "       font-family: \"DejaVu Sans Mono\", \"Courier New\", monospace; }\n"
        "h1 { background: #a00; color: #ff5; border: 4px double #fff; padding: .4em .8em; font-size: 1.5em; "
        "}\n"
        "h1 span { color: #fff; font-weight: normal; }\n"
        ".bbs { color: #fff; font-size: 1.2em; text-align: center; margin: 0 0 .4em; }\n"
        ".date { color: #5ff; }\n"
        "table { border-collapse: collapse; width: 100%; }\n"
        "th { color: #5ff; text-align: left; border-bottom: 1px solid #55f; padding: .2em .6em; }\n"
        "td { color: #fff; padding: .15em .6em; }\n"
        ".place, .score { text-align: right; }\n"
        "td.place { color: #0aa; }\n"
        "td.score { color: #5f5; }\n"
        "tr.first td.place { color: #ff5; }\n"
        "tr.second td.place { color: #fff; }\n"
        "tr.third td.place { color: #a50; }\n"
        ".count { color: #a50; }\n"
        ".invitation { color: #ff5; }\n"
        "</style>\n"
        "</head>\n"
        "<body>\n";
    // The BBS line and the title's suffix appear only when a name was found.
    if (!bbsName.empty()) html += "<p class=\"bbs\">" + HtmlEscaped(bbsName) + "</p>\n";
    html += "<h1>Dustharrow ]I[ <span>\xe2\x96\xa0 Player Rankings</span></h1>\n";
    html += "<p class=\"date\">Ranked on <time datetime=\"" + std::string(isoDate) + "\">" +
            BulletinDate(when) + "</time></p>\n";
    if (ranked.empty()) {
        html += "<p class=\"invitation\">" + HtmlEscaped(kNobodyYet) + "</p>\n";
    } else {
        // Rows for places 1 to 3 take these classes, which the style sheet above colours apart
        // from the rest.
        static const char* const kPlaceClasses[] = {" class=\"first\"", " class=\"second\"",
                                                    " class=\"third\""};
        html +=
            "<table>\n<thead><tr><th class=\"place\">Rank</th><th>Cowboy</th><th class=\"score\">Score</th>"
            "</tr></thead>\n<tbody>\n";
        const std::size_t shown = Shown(ranked, kListedPlaces);
        for (std::size_t place = 1; place <= shown; ++place) {
            const RankingEntry& entry = ranked[place - 1];
            html += std::string("<tr") + (place <= 3 ? kPlaceClasses[place - 1] : "") +
                    "><td class=\"place\">" + std::to_string(place) + "</td><td>" + HtmlEscaped(entry.Name) +
                    "</td><td class=\"score\">" + std::to_string(entry.Score) + "</td></tr>\n";
        }
        html += "</tbody>\n</table>\n";
        html += "<p><span class=\"count\">" + CountText(ranked.size(), shown) +
                "</span> <span class=\"invitation\">" + HtmlEscaped(kInvitation) + "</span></p>\n";
    }
    return html + "</body>\n</html>\n";
}

void WriteBulletins() {
    // The map is loaded only to total guard men per owner, and it is released before the player
    // file is ranked.
    InitMapStore();
    LoadMap();
    const GuardMenByOwner guardMen = GuardMenOnMap();
    ReleaseMapStore();
    // A ranking that produces no list is treated as an empty one, so all three bulletins are still
    // written, each with the first-player invitation.
    const std::vector<RankingEntry> ranked = RankPlayerFile(guardMen).value_or(std::vector<RankingEntry>{});
    // One time and one name serve all three bulletins, so their dates agree.
    const LocalTime now = CurrentClock().Now();
    const std::string bbsName = BulletinBbsName();
    // ReplaceFile receives the string's bytes as they are; no line ending or encoding is changed
    // here.
    auto write = [](const char* name, const std::string& content) {
        ReplaceFile(name, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    };
    write(kRankingsAnsiName, RankingsAnsi(ranked, now, bbsName));
    write(kRankingsTextName, RankingsText(ranked, now, bbsName));
    write(kRankingsHtmlName, RankingsHtml(ranked, now, bbsName));
}

}  // namespace dh3
