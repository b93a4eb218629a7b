#pragma once
// The user (and group) a BBS runs its doors as: dh3init makes the game directory and every file in
// it theirs, so that the door can write its files when the BBS starts it.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dh3 {

struct GameOwner {
    uid_t User = 0;
    gid_t Group = 0;
    std::string Named;  // as the sysop gave it, for messages
};

// USER or USER:GROUP, each by name or number. Without a group (or with "USER:") the user's own
// login group. Nullopt with the reason in *refusal for a user or group this system does not know.
std::optional<GameOwner> ParseGameOwner(std::string_view text, std::string* refusal);

// The name of the directory's owner; empty when that is root or has no name here.
std::string DirectoryOwnerName(const std::filesystem::path& directory);

// Gives the directory and everything in it to the owner (symbolic links themselves, never what they
// point to); the failure's message, or empty when all went well.
std::string ApplyGameOwner(const GameOwner& owner, const std::filesystem::path& directory);

}  // namespace dh3
