#include "setup/installed_data.h"

#include <cstdio>
#include <system_error>

#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

// The map text first: whether it was copied decides about the map picture.
constexpr const char* kGameFiles[] = {"MAP.ASC",   "DH3.ANS",    "MAIN.ANS",   "SWAMP.ANS", "DESERT.ANS",
                                      "RIVER.ANS", "FOREST.ANS", "MOUNT.ANS",  "ROAD.ANS",  "GRAVE.ANS",
                                      "GRASS.ANS", "BRUSH.ANS",  "DH3USER.DOC"};

}  // namespace

std::optional<std::filesystem::path> InstalledDataFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    // Where `make install` puts it, and where the Debian package does (programs in /usr/games,
    // their files in /usr/share/games/dh3).
    for (const char* relative : {DH3_DATA_FROM_PROGRAMS, "../share/games/dh3"}) {
        const std::filesystem::path folder = program.parent_path() / relative;
        if (std::filesystem::is_directory(folder, error)) return folder.lexically_normal();
    }
    return std::nullopt;
}

std::vector<std::string> CopyMissingGameFiles(const std::filesystem::path& folder) {
    std::vector<std::string> copied;
    auto copy = [&](const std::string& name) {
        std::error_code error;
        if (std::filesystem::exists(name, error) || !std::filesystem::is_regular_file(folder / name, error))
            return;
        std::filesystem::copy_file(folder / name, name, error);
        // The copy is the game directory's file, not a read-only one of the installed folder.
        if (!error)
            std::filesystem::permissions(name, static_cast<std::filesystem::perms>(ModeUnderUmask(0664)),
                                         error);
        if (error) ThrowRunTimeError(RunTimeErrorFromErrno(error.value(), kDiskWriteError), name);
        copied.push_back(name);
    };
    const bool ownMapText = std::filesystem::exists("MAP.ASC");
    for (const char* name : kGameFiles) copy(name);
    if (!ownMapText) copy("MAP.ANS");
    return copied;
}

void CopyInstalledGameFiles() {
    const std::optional<std::filesystem::path> folder = InstalledDataFolder();
    if (!folder) return;
    const std::vector<std::string> copied = CopyMissingGameFiles(*folder);
    if (copied.empty()) return;
    std::string names;
    for (const std::string& name : copied) names += " " + name;
    std::printf("Copied from %s:%s\n", folder->c_str(), names.c_str());
}

}  // namespace dh3
