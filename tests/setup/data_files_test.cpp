// The game content shipped in data/: the map text and its picture, the screen files and the
// instructions, held to what the game and the callers' terminals rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "setup/map_picture.h"
#include "setup/map_text.h"

namespace dh3 {
namespace {

// The repository root: DH3_SOURCE_DIR, or else three folders above this source file.
std::string SourceDirectory() {
    // The environment variable wins; otherwise three parent_path steps go from the source file
    // through tests/setup and tests to the root.
    if (const char* source = std::getenv("DH3_SOURCE_DIR")) return source;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string DataFile(const std::string& name) {
    auto content = ReadWholeFile(SourceDirectory() + "/data/" + name);
    // The failure is recorded but the test carries on with empty text.
    if (!content) ADD_FAILURE() << "data/" << name << " cannot be read";
    return content.value_or("");
}

// Lines ended by CR LF; the text must end with one.
std::vector<std::string> CrLfLines(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // Text after the last CR LF is still taken as a line, after the failure is recorded.
        if (end == std::string::npos) {
            ADD_FAILURE() << name << ": the last line has no CR LF";
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // CR or LF alone inside a line fails; the line is kept anyway.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
            << name << ": a lone CR or LF in line " << lines.size() + 1;
        lines.push_back(line);
        // Skips the two bytes of the CR LF.
        start = end + 2;
    }
    return lines;
}

// Follows the cursor through the ANSI that the screen files use, as a caller's terminal does on
// an 80-column screen, and remembers where characters were drawn. Any other sequence fails, so
// the files keep to what the local ANSI interpreter shows the same way.
struct CursorTrace {
    int row = 1;
    int column = 1;
    int lowestRow = 0;     // lowest row any character was drawn on
    int widestColumn = 0;  // rightmost column any character was drawn in
    int savedRow = 1;
    int savedColumn = 1;
    int absoluteMoves = 0;  // cursor placings and screen clearings
    // 60 rows of 80 spaces; characters drawn below row 60 are traced but not stored.
    std::vector<std::string> rows = std::vector<std::string>(60, std::string(80, ' '));

    void Feed(const std::string& bytes, const std::string& name) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            auto c = static_cast<unsigned char>(bytes[i]);
            // Only ESC [ sequences are accepted; anything else after ESC fails.
            if (c == 27) {
                ASSERT_LT(i + 1, bytes.size()) << name << ": ESC at the end";
                ASSERT_EQ(bytes[i + 1], '[') << name << ": ESC without [ at byte " << i;
                // Starts with one parameter of 0; each ';' adds another and digits build the last,
                // so "12;40H" gives {12, 40} and a bare "H" gives {0}.
                std::vector<int> parameters{0};
                std::size_t j = i + 2;
                for (; j < bytes.size() &&
                       (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';');
                     ++j) {
                    if (bytes[j] == ';') {
                        parameters.push_back(0);
                    } else {
                        parameters.back() = parameters.back() * 10 + (bytes[j] - '0');
                    }
                }
                ASSERT_LT(j, bytes.size()) << name << ": unfinished sequence";
                Apply(bytes[j], parameters, name);
                // Leaves i on the final byte so the loop's increment moves past it.
                i = j;
            } else if (c == 13) {
                column = 1;
            } else if (c == 10) {
                ++row;
            } else {
                ASSERT_GE(c, 32) << name << ": control character " << int(c) << " at byte " << i;
                // The wrap happens only when a character is drawn past column 80, so a line of
                // exactly 80 leaves the cursor at column 81.
                if (column > 80) {  // the terminal wraps before drawing past the last column
                    column = 1;
                    ++row;
                }
                lowestRow = std::max(lowestRow, row);
                widestColumn = std::max(widestColumn, column);
                // Rows beyond the stored 60 still count toward lowestRow.
                if (row <= static_cast<int>(rows.size())) rows[row - 1][column - 1] = static_cast<char>(c);
                ++column;
            }
        }
    }

    void Apply(char command, const std::vector<int>& p, const std::string& name) {
        // A missing or zero parameter means 1, so ESC[A moves one row up.
        int first = p[0] == 0 ? 1 : p[0];
        switch (command) {
            case 'm':
                break;
            case 'H':
            case 'f':
                ++absoluteMoves;
                row = first;
                // The column defaults to 1 when absent or 0.
                column = p.size() > 1 && p[1] > 0 ? p[1] : 1;
                break;
            case 'A':
                // Up stops at row 1; down has no limit, right stops at column 80 and left at
                // column 1.
                row = std::max(1, row - first);
                break;
            case 'B':
                row += first;
                break;
            case 'C':
                column = std::min(80, column + first);
                break;
            case 'D':
                column = std::max(1, column - first);
                break;
            case 'J':
                // Only ESC[2J, clearing the whole screen, is allowed; it homes the cursor.
                ASSERT_EQ(p[0], 2) << name << ": only the whole screen is cleared";
                ++absoluteMoves;
                row = column = 1;
                break;
            case 's':
                savedRow = row;
                savedColumn = column;
                break;
            case 'u':
                row = savedRow;
                column = savedColumn;
                break;
            default:
                // Any other final byte fails, naming the byte.
                FAIL() << name << ": unexpected sequence ending in '" << command << "'";
        }
    }
};

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // Searching again from at + 1 counts overlapping matches too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(DataFiles, MapTextHas22LinesOf79MapCharactersAndEveryTerrain) {
    std::vector<std::string> lines = CrLfLines(DataFile("MAP.ASC"), "MAP.ASC");
    // The map text is 22 lines, each of 79 characters.
    ASSERT_EQ(lines.size(), 22u);
    std::set<Terrain> used;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        ASSERT_EQ(lines[row].size(), 79u) << "row " << row + 1;
        for (std::size_t column = 0; column < 79; ++column) {
            // Every character must stand for a terrain.
            auto terrain = TerrainOfCharacter(static_cast<std::uint8_t>(lines[row][column]));
            ASSERT_TRUE(terrain.has_value()) << "row " << row + 1 << ", column " << column + 1;
            used.insert(*terrain);
        }
    }
    // Each kind of terrain appears somewhere on the map.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kTerrainCount));
    int towns = 0;
    // At least five towns, counted by their map character.
    for (const std::string& line : lines) towns += CountOf(line, "\xe8");
    EXPECT_GE(towns, 5);
}

TEST(DataFiles, NewPlayersStartOnGrasslandOrFlatLand) {
    TerrainGrid grid = ReadMapText(DataFile("MAP.ASC"));
    // Row 10, column 1, given one-based as the game counts them.
    Terrain start = grid[10 - 1][1 - 1];
    EXPECT_TRUE(start == kGrassland || start == kFlatLand) << int(start);
}

TEST(DataFiles, EveryTownIsReachedByRoadFromEveryOther) {
    TerrainGrid grid = ReadMapText(DataFile("MAP.ASC"));
    // Cells off the grid are never road; dirt road and town cells can be walked.
    auto onRoad = [&](int row, int column) {
        return row >= 0 && row < kMapRows && column >= 0 && column < kMapColumns &&
               (grid[row][column] == kDirtRoad || grid[row][column] == kTown);
    };
    std::vector<std::pair<int, int>> towns;
    for (int row = 0; row < kMapRows; ++row) {
        for (int column = 0; column < kMapColumns; ++column) {
            if (grid[row][column] == kTown) towns.emplace_back(row, column);
        }
    }
    ASSERT_FALSE(towns.empty());
    // Flood fill from the first town over the four neighbours; insert().second is true only for a
    // new cell, so each cell is pushed once.
    std::set<std::pair<int, int>> reached{towns.front()};
    std::vector<std::pair<int, int>> pending{towns.front()};
    while (!pending.empty()) {
        auto [row, column] = pending.back();
        pending.pop_back();
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair next{row + dr, column + dc};
            if (onRoad(next.first, next.second) && reached.insert(next).second) pending.push_back(next);
        }
    }
    for (auto town : towns)
        EXPECT_TRUE(reached.count(town))
            << "town at row " << town.first + 1 << ", column " << town.second + 1;
}

TEST(DataFiles, MapPictureIsDrawnFromTheMapText) {
    const std::string shipped = DataFile("MAP.ANS");
    const std::string drawn = MapPicture(ReadMapText(DataFile("MAP.ASC")));
    // Compared quietly: the two pictures are kilobytes of escapes.
    std::size_t differ =
        std::mismatch(shipped.begin(), shipped.end(), drawn.begin(), drawn.end()).first - shipped.begin();
    EXPECT_TRUE(shipped == drawn) << "MAP.ANS differs from its map text from byte " << differ
                                  << "; run dh3init --draw-map in data/ after changing MAP.ASC";
}

TEST(DataFiles, MenuAndTerrainPicturesStayInRows1To13) {
    for (const char* name : {"MAIN.ANS", "SWAMP.ANS", "DESERT.ANS", "RIVER.ANS", "FOREST.ANS", "MOUNT.ANS",
                             "ROAD.ANS", "GRAVE.ANS", "GRASS.ANS", "BRUSH.ANS"}) {
        std::string content = DataFile(name);
        EXPECT_EQ(content.find('\x1a'), std::string::npos) << name << ": a Ctrl-Z would cut the file short";
        CursorTrace trace;
        trace.Feed(content, name);
        // The lowest drawn row must lie between 7 and 13, and nothing may pass column 80.
        EXPECT_GT(trace.lowestRow, 6) << name << " draws almost nothing";
        EXPECT_LE(trace.lowestRow, 13) << name;
        EXPECT_LE(trace.widestColumn, 80) << name;
    }
}

TEST(DataFiles, MainMenuNamesEveryCommand) {
    CursorTrace trace;
    trace.Feed(DataFile("MAIN.ANS"), "MAIN.ANS");
    std::string screen;
    // Rows are joined with a newline so no entry can match across the end of a row.
    for (const std::string& row : trace.rows) screen += row + "\n";
    for (const char* entry :
         {"[?] Help", "[A] Attack", "[B] Build Camp", "[C] Pray To God", "[D] Display Map",
          "[E] Enter A Camp", "[G] Get Gold", "[H] Cry For Help", "[I] Instructions", "[L] Zoom Look",
          "[M] Move On Map", "[P] Put on Guard", "[Q] Quit", "[R] Rank Players", "[S] Search For Your Men",
          "[V] View All Your Camps", "[Y] Your Stats"}) {
        // Each entry must appear exactly once.
        EXPECT_EQ(CountOf(screen, entry), 1) << entry;
    }
}

// The title goes out line by line, each line followed by LF CR, with a page prompt after 20 lines,
// and a line is read into a string of at most 255 characters.
TEST(DataFiles, TitleFitsOnePageOfShortLines) {
    std::string content = DataFile("DH3.ANS");
    std::vector<std::string> lines = CrLfLines(content, "DH3.ANS");
    EXPECT_GE(lines.size(), 10u);
    EXPECT_LE(lines.size(), 20u);
    CursorTrace trace;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        EXPECT_LE(line.size(), 255u) << "line " << number;
        // Each line is traced from column 1 with its width reset, so widestColumn is that line's
        // own, while the row carries on from line to line.
        trace.column = 1;
        trace.widestColumn = 0;
        trace.Feed(line, "DH3.ANS line " + std::to_string(number));
        EXPECT_LE(trace.widestColumn, 79) << "line " << number;
        // The LF CR that follows each line as it goes out.
        trace.Feed("\n\r", "DH3.ANS");
    }
    EXPECT_EQ(trace.absoluteMoves, 0) << "positions depend on where the page starts";
    EXPECT_EQ(content.find('\x1a'), std::string::npos);
}

TEST(DataFiles, InstructionsHaveLinesOfAtMost79Characters) {
    std::string content = DataFile("DH3USER.DOC");
    EXPECT_EQ(content.find('\x1a'), std::string::npos);
    std::vector<std::string> lines = CrLfLines(content, "DH3USER.DOC");
    EXPECT_GE(lines.size(), 40u);
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        // Each line is at most 79 characters, with no control characters in it.
        EXPECT_LE(line.size(), 79u) << "line " << number;
        for (char c : line) {
            EXPECT_GE(static_cast<unsigned char>(c), 32) << "control character in line " << number;
        }
    }
}

}  // namespace
}  // namespace dh3
