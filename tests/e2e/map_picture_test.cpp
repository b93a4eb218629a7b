// The shipped map picture, drawn by an independent terminal emulator as a caller's terminal draws
// it, shows the shipped map text square for square, each in its terrain's colour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/e2e/ansi_reference.h"
#include "tests/e2e/local_visit.h"
#include "tests/e2e/vterm_screen.h"

namespace dh3::e2e {
namespace {

std::string ShippedFile(const std::string& name) {
    std::ifstream in(std::string(std::getenv("DH3_SOURCE_DIR")) + "/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ShippedMapPicture, ShowsTheMapTextInTheTerrainColours) {
    // Map character to the PC colour of its terrain.
    const std::map<unsigned char, int> kTerrainColour = {{176, 2}, {178, 14}, {177, 9}, {231, 10},
                                                         {94, 7},  {219, 6},  {241, 7}, {249, 2},
                                                         {247, 2}, {232, 15}, {32, 0}};
    const std::string text = ShippedFile("MAP.ASC");
    const std::string picture = ShippedFile("MAP.ANS");
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(picture.empty());

    VtermScreen screen(25, 80);
    screen.Feed(Cp437ToUtf8ByIconv(picture));

    std::size_t lineStart = 0;
    for (int row = 1; row <= 22; ++row) {
        std::size_t lineEnd = text.find("\r\n", lineStart);
        ASSERT_NE(lineEnd, std::string::npos);
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        for (int column = 1; column <= 79; ++column) {
            const unsigned char square = static_cast<unsigned char>(line[column - 1]);
            ASSERT_EQ(screen.CharacterAt(column, row), Cp437ToUtf8ByIconv(std::string(1, square)))
                << "row " << row << ", column " << column << "\n"
                << screen.Dump();
            if (square != ' ') {
                EXPECT_EQ(screen.ColoursAt(column, row).foreground, AnsiColour(kTerrainColour.at(square)))
                    << "row " << row << ", column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace dh3::e2e
