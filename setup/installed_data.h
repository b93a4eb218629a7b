#pragma once
// The game's own files as `make install` puts them beside the programs (<prefix>/share/dh3, or
// /usr/share/games/dh3 beside /usr/games from the Debian package): the screen files, the map text
// and the instructions that a fresh game directory needs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dh3 {

// The shared folder of the installed game, found from where this program lies; nothing when the
// program runs from elsewhere (a build folder) or the folder is gone.
std::optional<std::filesystem::path> InstalledDataFolder();

// Copies into the current directory every game file it lacks that the folder has, and returns
// their names. The map picture comes only with the map text it was drawn from: a sysop's own
// MAP.ASC never gets the shipped MAP.ANS. A file that cannot be copied is a run-time error.
std::vector<std::string> CopyMissingGameFiles(const std::filesystem::path& folder);

// Copies what the current directory lacks from the installed folder, if there is one, and says
// on standard output what it copied.
void CopyInstalledGameFiles();

}  // namespace dh3
