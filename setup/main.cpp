// dh3init: the sysop's setup program.
//   dh3init              the setup dialogue, then a fresh game
//   dh3init --new-game   a fresh game from MAP.ASC, without questions
//   dh3init --draw-map   writes the map picture MAP.ANS from MAP.ASC

#include <cstdio>
#include <string>

#include "setup/setup_commands.h"

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    if (option == "--new-game") return dh3::RunNewGame();
    if (option == "--draw-map") return dh3::RunDrawMap();
    if (!option.empty()) {
        std::fprintf(stderr, "usage: dh3init [--new-game | --draw-map]\n");
        return 2;
    }
    return dh3::RunSetupDialogue();
}
