/*
 * Runs the command-line new game. It refuses while players exist unless confirmed, copies missing
 * installed files, and then reads MAP.ASC and builds and swaps in the map with progress lines.
 */
#include <cstdio>

#include "common/map_store.h"
#include "platform/text_file.h"
#include "setup/installed_data.h"
#include "setup/new_game.h"
#include "setup/setup_commands.h"

namespace dh3 {

int RunNewGame(bool deletePlayers) {
    if (const int players = PlayerCount(); players > 0 && !deletePlayers) {
        std::fprintf(stderr,
                     "dh3init: this game has %s; --new-game --yes deletes them and starts a fresh game\n",
                     PlayersText(players).c_str());
        return 1;
    }
    CopyInstalledGameFiles();
    InitMapStore();
    std::printf("Dustharrow ]I[ Initialization Program\n");
    std::printf("Opening Files\n");
    auto text = ReadWholeFile("MAP.ASC");
    if (!text) {
        std::printf(".. Unable To Access MAP.ASC ..\n");
        // A missing MAP.ASC still exits 0, with the old game left as it was.
        return 0;
    }
    std::printf("Initializing Game\n");
    BuildMapFromGrid(ReadMapText(*text));
    ReplaceGame(WriteMapFile());
    std::printf("Closing Files, Init Completed.\n");
    ReleaseMapStore();
    return 0;
}

}  // namespace dh3
