#include "game/town_picture.h"

#include "game/ansi_picture.h"

namespace dh3 {

std::string TownPicture() {
    AnsiPicture picture;
    // A cowboy's head: a brown hat over a red face with eyes and a moustache.
    // clang-format off
    picture.Art(3, 2,
                {"bbHHHHHHHbb",  // the brim's ends are half blocks
                 "  RReRReRR  ",
                 "  RRmmmmRR  ",
                 "   cRRRRc   "},
                {{'H', 219, 6},
                 {'b', 220, 6},
                 {'R', 219, 4},
                 {'e', 254, 0, 4},
                 {'m', 223, 6, 4},
                 {'c', 223, 4}});
    // clang-format on
    picture.Text(3, 16, 15, "Wow!  It's a Town!  We").Text(" haven't seen one of these in a long");
    picture.Text(4, 16, 15, "time!");
    picture.Rule(8, 6);
    picture.BigLetters(11, 4, "DUSTHARROW ]I[", {14, 14, 14, 6, 6, 6, 6});
    picture.Text(19, 37, 15, "Maybe?");
    picture.At(20, 1).Reset();
    return picture.Ansi();
}

}  // namespace dh3
