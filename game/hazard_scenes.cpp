#include "game/hazard_scenes.h"

#include <tuple>

#include "game/ansi_picture.h"

namespace dh3 {
namespace {

constexpr std::uint8_t kUpperHalf = 223;
constexpr std::uint8_t kLowerHalf = 220;
constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kSquare = 254;

// A standing cowboy, nine columns wide and nine rows high.
void DrawCowboy(AnsiPicture& picture, int top, int left, int hatColor, int shirtColor) {
    // clang-format off
    picture.Art(top, left,
                {"  lHHHl  ",
                 "BBBBBBBBB",
                 "  FeFeF  ",
                 "  FFmFF  ",
                 " sSSSSSs ",
                 " S SSS S ",
                 " k SSS k ",
                 "   P P   ",
                 "  bb bb  "},
                {{'l', kLowerHalf, hatColor},
                 {'H', kFullBlock, hatColor},
                 {'B', kUpperHalf, hatColor},
                 {'F', kFullBlock, 4},
                 {'e', kSquare, 0, 4},
                 {'m', kUpperHalf, 6, 4},
                 {'s', kLowerHalf, shirtColor},
                 {'S', kFullBlock, shirtColor},
                 {'k', kUpperHalf, 4},
                 {'P', kFullBlock, 1},
                 {'b', kUpperHalf, 8}});
    // clang-format on
}

// One row of a surface of shade characters, its pattern shifting from row to row so that it
// looks uneven; `colors` alternate in the same way.
void Shade(AnsiPicture& picture, int row, int from, int to, const std::uint8_t (&shades)[3],
           const int (&colors)[2]) {
    picture.At(row, from);
    for (int column = from; column <= to; ++column) {
        int pattern = (row * 7 + column * 3) % 11;
        picture.Color(colors[pattern % 4 == 0 ? 1 : 0]);
        picture.Repeat(shades[pattern % 3], 1);
    }
}

// The end of every scene: the rule, the cursor where the loss is told, plain attributes.
std::string Finish(AnsiPicture& picture, int ruleRow, int ruleColor, int cursorRow) {
    picture.Rule(ruleRow, ruleColor);
    picture.At(cursorRow, 1).Reset();
    return picture.Ansi();
}

}  // namespace

std::string FallingRocksScene() {
    AnsiPicture picture;
    // Boulders tumbling down the slope, and the stones they shake loose flying at the cowboy.
    // clang-format off
    picture.Art(1, 1,
                {" lGGl     lGGGl         ",
                 "GGgGGG  lGGgGGGl   lGl  ",
                 "GgdgGG lGGGgdGGG  GGgG  ",
                 "uGGGGu GGgGGGGGu  uGGu  ",
                 "  lGGGl uGGGGu  lGGl    ",
                 " GGgdGGG       GGgGG    ",
                 " uGGGGGu   lGl uGGGu    ",
                 "           uGu          "},
                {{'G', kFullBlock, 7},
                 {'g', 178, 7},
                 {'d', kFullBlock, 8},
                 {'l', kLowerHalf, 7},
                 {'u', kUpperHalf, 7}});
    // clang-format on
    // clang-format off
    picture.Art(5, 26,
                {"o  .                   ",
                 "    .  o  .            ",
                 "          .   o  .     ",
                 "                 .   o "},
                {{'o', kSquare, 7}, {'.', 250, 8}});
    // clang-format on
    picture.Text(3, 27, 15, "You and your army encounter ").Text("falling rocks while");
    picture.Text(4, 26, 15, "passing through the mountains.");
    DrawCowboy(picture, 6, 46, 14, 9);
    picture.Text(12, 13, 15, "Uh Oh!  I'm In");
    picture.Text(13, 14, 15, "Trouble Now!");
    picture.Text(12, 29, 8, "- - - - - - - -");
    return Finish(picture, 15, 7, 17);
}

std::string DropOffsScene() {
    AnsiPicture picture;
    constexpr std::uint8_t kWater[3] = {176, 177, 176};
    constexpr int kWaterColors[2] = {9, 1};
    for (int row = 1; row <= 6; ++row) {
        Shade(picture, row, 1, 37, kWater, kWaterColors);
        Shade(picture, row, 64, 80, kWater, kWaterColors);
    }
    Shade(picture, 7, 1, 80, kWater, kWaterColors);
    // Hats floating where their owners went down.
    // clang-format off
    picture.Art(2, 4,
                {"  lHl               ",
                 "            lHl     ",
                 "                    ",
                 "      lHl        lHl",
                 " lHl                "},
                {{'l', kLowerHalf, 6}, {'H', kFullBlock, 6}});
    // clang-format on
    // The last cowboy, up to his chin in the water.
    // clang-format off
    picture.Art(3, 28,
                {" lHHHl ",
                 "BBBBBBB",
                 " FeFeF ",
                 " FFmFF "},
                {{'l', kLowerHalf, 6},
                 {'H', kFullBlock, 6},
                 {'B', kUpperHalf, 6},
                 {'F', kFullBlock, 4},
                 {'e', kSquare, 0, 4},
                 {'m', kUpperHalf, 15, 4}});
    // clang-format on
    picture.Text(2, 40, 15, "Hey!  Where did those");
    picture.Text(3, 40, 15, "men get to?");
    picture.Text(5, 40, 15, "Why are there hats in");
    picture.Text(6, 40, 15, "the river?");
    picture.Text(8, 1, 15, "You and your army encounter some drop-off's in the river!");
    return Finish(picture, 10, 9, 12);
}

std::string QuicksandScene() {
    AnsiPicture picture;
    // A cowboy on the firm ground above the sand, missing a partner.
    // clang-format off
    picture.Art(1, 37,
                {"  lHHHl  ",
                 " BBBBBBB ",
                 "  FeFeF  ",
                 " SSSSSSS ",
                 "  P   P  "},
                {{'l', kLowerHalf, 7},
                 {'H', kFullBlock, 7},
                 {'B', kUpperHalf, 7},
                 {'F', kFullBlock, 4},
                 {'e', kSquare, 0, 4},
                 {'S', kFullBlock, 9},
                 {'P', kFullBlock, 1}});
    // clang-format on
    picture.Text(2, 4, 15, "Where's Ziza?  I told him not");
    picture.Text(3, 2, 15, "to leave his hat laying around!");
    picture.Text(4, 57, 15, "You and your men");
    picture.Text(5, 52, 15, "encounter some unfriendly");
    picture.Text(6, 60, 15, "quicksand!");
    constexpr std::uint8_t kSand[3] = {177, 178, 176};
    constexpr int kSandColors[2] = {6, 14};
    Shade(picture, 6, 1, 58, kSand, kSandColors);
    Shade(picture, 6, 71, 80, kSand, kSandColors);
    for (int row = 7; row <= 9; ++row) Shade(picture, row, 1, 80, kSand, kSandColors);
    // Ziza's hat, all that is left of him above the sand.
    // clang-format off
    picture.Art(5, 15, {"lHHHl"}, {{'l', kLowerHalf, 6}, {'H', kFullBlock, 6}});
    // clang-format on
    picture.At(7, 17).Color(1, 6).Text("Help!");
    return Finish(picture, 10, 6, 12);
}

std::string AlligatorsScene() {
    AnsiPicture picture;
    // The alligator, jaws open towards the cowboy, a row of teeth hanging from the upper jaw.
    // clang-format off
    picture.Art(3, 1,
                {"                   lLLl                ",
                 "    lllllllllllllLLLeLLLlllllllllllll  ",
                 "  lLLdLLdLLdLLdLLLLLLLLLLLLLLLLLLLLLLu ",
                 "lLLLLLLLLLLLLLLLLLLLL t t t t t t t t  ",
                 "uuuLLLLLLLLLLLLLLLLLL                  ",
                 "    LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLl ",
                 "    LL LL    LL LL  uuuuuuuuuuuuuuuuu  ",
                 "   uuu uuu  uuu uuu                    "},
                {{'L', kFullBlock, 2},
                 {'l', kLowerHalf, 2},
                 {'u', kUpperHalf, 2},
                 {'d', kUpperHalf, 10, 2},
                 {'e', kSquare, 14, 2},
                 {'t', 31, 15}});
    // clang-format on
    DrawCowboy(picture, 3, 42, 6, 12);
    constexpr std::uint8_t kSwamp[3] = {176, 176, 177};
    constexpr int kSwampColors[2] = {2, 10};
    Shade(picture, 11, 1, 52, kSwamp, kSwampColors);
    picture.Text(4, 53, 15, "I think I saw an");
    picture.Text(5, 53, 15, "Alligator!?!?!?!");
    picture.Text(8, 53, 15, "Did that alligator just");
    picture.At(9, 53).Color(12, 0, true).Text("EAT ").Color(15).Text("Zaza, or am I ").Text("seeing");
    picture.Text(10, 53, 15, "things!?!?!?!?!");
    picture.Text(13, 1, 15, "You and your men ").Text("encounter some");
    picture.Text(14, 1, 15, "gigantic man eating Alligators in the ").Text("swamp");
    return Finish(picture, 16, 2, 18);
}

std::string SnakesScene() {
    AnsiPicture picture;
    // A snake rearing up to hiss, and the coils of the swarm below.
    // clang-format off
    picture.Art(1, 12,
                {"     lGGl   ",
                 "    GGeGGt< ",
                 "    uGG     ",
                 "     GG     ",
                 "   lGGGl    ",
                 " lGGuuuGGl  ",
                 " uGGlllGGu  ",
                 "   uuuuu    "},
                {{'G', kFullBlock, 2},
                 {'l', kLowerHalf, 2},
                 {'u', kUpperHalf, 2},
                 {'e', kSquare, 14, 2},
                 {'t', 196, 12},
                 {'<', '<', 12}});
    // clang-format on
    // The swarm: snakes winding over the ground towards the cowboy, tongues out.
    // clang-format off
    const char* const kWinding[] = {
        "    lGGl      lGGl      lGGl         ",
        "  lGu  uGl  lGu  uGl  lGu  uGl  lGGe-<",
        "uGu      uGGu      uGGu      uGGu     "};
    // clang-format on
    for (const auto& [top, left, color] : {std::tuple{9, 2, 10}, std::tuple{12, 14, 2}}) {
        picture.Art(top, left, {kWinding[0], kWinding[1], kWinding[2]},
                    {{'G', kFullBlock, color},
                     {'l', kLowerHalf, color},
                     {'u', kUpperHalf, color},
                     {'e', kSquare, 14, color},
                     {'-', 196, 12},
                     {'<', '<', 12}});
    }
    DrawCowboy(picture, 3, 60, 6, 3);
    picture.Text(2, 24, 11, "Hiss! ").Color(15).Text("They should have hired");
    picture.Text(3, 30, 15, "Quindle for");
    picture.Text(4, 30, 15, "this job! ---").Text("-------------");
    picture.Text(16, 1, 15, "You and your men encounter a swarm of ").Text("\"Akjanla Snakes\"");
    picture.Text(", Their bite kills in");
    picture.Text(17, 1, 15, "less than a second.");
    return Finish(picture, 18, 2, 20);
}

}  // namespace dh3
