// dh3init: the sysop's setup program.
//   dh3init              the setup dialogue, then a fresh game
//   dh3init --new-game   a fresh game from MAP.ASC, without questions
//   dh3init --draw-map   writes the map picture MAP.ANS from MAP.ASC

#include <cstdio>
#include <string>

#include "platform/program_run.h"
#include "setup/setup_commands.h"

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    int (*command)() = nullptr;
    if (option == "--new-game") command = dh3::RunNewGame;
    if (option == "--draw-map") command = dh3::RunDrawMap;
    if (option.empty()) command = dh3::RunSetupProgram;
    if (command == nullptr) {
        std::fprintf(stderr, "usage: dh3init [--new-game | --draw-map]\n");
        return 2;
    }
    int result = 0;
    int code = dh3::RunProgram([&] { result = command(); });
    return code != 0 ? code : result;
}
