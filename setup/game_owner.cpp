/*
 * Resolves a USER or USER:GROUP text into numeric ids through the system's user and group
 * databases, then hands the game directory tree to them with lchown. A name is looked up first and
 * a number is tried only when no such name exists, so a user actually named "500" wins over uid
 * 500. ApplyGameOwner changes the directory itself and then each entry below it. It stops at the
 * first failure and returns that message, with an empty string for success.
 */
#include "setup/game_owner.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dh3 {
namespace {

// Only 1 to 9 decimal digits count as an id, which keeps stoul within unsigned range: "123" gives
// 123, while "-1", "1a" or a ten-digit text give nullopt.
std::optional<unsigned> IdNumber(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(std::string(text)));
}

// The passwd entry of a name or a number.
const passwd* FindUser(std::string_view text) {
    if (const passwd* entry = ::getpwnam(std::string(text).c_str())) return entry;
    if (const std::optional<unsigned> id = IdNumber(text)) return ::getpwuid(static_cast<uid_t>(*id));
    return nullptr;
}

const group* FindGroup(std::string_view text) {
    if (const group* entry = ::getgrnam(std::string(text).c_str())) return entry;
    if (const std::optional<unsigned> id = IdNumber(text)) return ::getgrgid(static_cast<gid_t>(*id));
    return nullptr;
}

std::string Failure(const std::filesystem::path& path, int error) {
    return "cannot change the owner of " + path.string() + ": " + std::strerror(error);
}

std::string ChangeOwner(const std::filesystem::path& path, const GameOwner& owner) {
    // errno is read right away, before another call can change it.
    if (::lchown(path.c_str(), owner.User, owner.Group) != 0) return Failure(path, errno);
    return "";
}

}  // namespace

std::optional<GameOwner> ParseGameOwner(std::string_view text, std::string* refusal) {
    const std::size_t colon = text.find(':');
    const std::string_view userText = text.substr(0, colon);
    // With no colon the whole text is the user; "USER:" gives an empty group, which keeps the
    // login group.
    const std::string_view groupText = colon == std::string_view::npos ? "" : text.substr(colon + 1);
    const passwd* user = userText.empty() ? nullptr : FindUser(userText);
    if (userText.empty()) {
        *refusal = "Give the user as USER or USER:GROUP, by name or number.";
        return std::nullopt;
    }
    if (user == nullptr) {
        *refusal = "No user named \"" + std::string(userText) + "\" on this system.";
        return std::nullopt;
    }
    // Group starts as the user's login group and is replaced only when a group is named.
    GameOwner owner{user->pw_uid, user->pw_gid, std::string(text)};
    if (!groupText.empty()) {
        const group* found = FindGroup(groupText);
        if (found == nullptr) {
            *refusal = "No group named \"" + std::string(groupText) + "\" on this system.";
            return std::nullopt;
        }
        owner.Group = found->gr_gid;
    }
    return owner;
}

std::string DirectoryOwnerName(const std::filesystem::path& directory) {
    struct stat status {};
    // A failed stat or a root owner both give an empty name.
    if (::stat(directory.c_str(), &status) != 0 || status.st_uid == 0) return "";
    const passwd* user = ::getpwuid(status.st_uid);
    return user != nullptr ? user->pw_name : "";
}

std::string ApplyGameOwner(const GameOwner& owner, const std::filesystem::path& directory) {
    if (std::string failure = ChangeOwner(directory, owner); !failure.empty()) return failure;
    std::error_code error;
    // The iterator follows no directory symlinks by default, so the walk stays inside the tree. On
    // an error the loop ends.
    for (std::filesystem::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (std::string failure = ChangeOwner(entry->path(), owner); !failure.empty()) return failure;
    }
    // A walk error is reported against the top directory; entries already visited keep their new
    // owner.
    return error ? Failure(directory, error.value()) : "";
}

}  // namespace dh3
