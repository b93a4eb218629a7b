// The BBS user of dh3init --owner and of the dialogue's question: the names and numbers taken, the
// ones refused, and the game directory given to that user.

#include "setup/game_owner.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace dh3 {
namespace {

// lstat reports the owner of a symbolic link itself, not of the file it points to. The LINK check
// below depends on that.
struct Owner {
    uid_t user;
    gid_t group;
};

Owner OwnerOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return {status.st_uid, status.st_gid};
}

// The current user is named by name or by number, alone or with a group. With no group, or an
// empty one after the colon, the user's login group is used. "0" or root's group name selects
// group 0. Named holds the text exactly as given.
TEST(GameOwner, UsersAndGroupsByNameOrNumber) {
    const passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    const std::string name = me->pw_name;
    const std::string uid = std::to_string(me->pw_uid);
    // Group 0's name is looked up, so the case holds whatever the system calls that group.
    const group* rootGroup = ::getgrgid(0);
    ASSERT_NE(rootGroup, nullptr);
    struct Case {
        std::string text;
        gid_t group;
    };
    const Case cases[] = {
        {name, me->pw_gid},  // the user's own login group
        {uid, me->pw_gid},  {name + ":", me->pw_gid}, {name + ":0", 0}, {uid + ":" + rootGroup->gr_name, 0},
    };
    for (const Case& c : cases) {
        std::string refusal;
        const std::optional<GameOwner> owner = ParseGameOwner(c.text, &refusal);
        ASSERT_TRUE(owner.has_value()) << c.text << ": " << refusal;
        EXPECT_EQ(owner->User, me->pw_uid) << c.text;
        EXPECT_EQ(owner->Group, c.group) << c.text;
        EXPECT_EQ(owner->Named, c.text);
    }
}

// An unknown user is refused by name even when a group follows. An unknown group is refused after
// a known user. A number with no user behind it is reported as a user name. A missing user, with
// or without a group, gets the usage message.
TEST(GameOwner, UnknownUsersAndGroupsAreRefusedByName) {
    struct Case {
        std::string text;
        std::string refusal;
    };
    const Case cases[] = {
        {"no-such-user", "No user named \"no-such-user\" on this system."},
        {"no-such-user:root", "No user named \"no-such-user\" on this system."},
        {"root:no-such-group", "No group named \"no-such-group\" on this system."},
        {"4000000000", "No user named \"4000000000\" on this system."},
        {"", "Give the user as USER or USER:GROUP, by name or number."},
        {":root", "Give the user as USER or USER:GROUP, by name or number."},
    };
    for (const Case& c : cases) {
        std::string refusal;
        EXPECT_FALSE(ParseGameOwner(c.text, &refusal).has_value()) << c.text;
        EXPECT_EQ(refusal, c.refusal);
    }
}

class GameOwnerDirectory : public ::testing::Test {
  protected:
    // The directory is named after the process and the test, so tests do not share it. It is
    // cleared first, so leftovers from an earlier run cannot count. It holds a game directory with
    // a file, a subdirectory with a file, and a file outside the game.
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("dh3-owner-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory / "game" / "examples");
        outside = directory / "outside.txt";
        for (const auto& path :
             {directory / "game" / "DH3USER.DAT", directory / "game" / "examples" / "door.sys", outside}) {
            std::ofstream(path) << "x";
        }
        // A link that points out of the game directory: the link is given away, never its target.
        std::filesystem::create_symlink(outside, directory / "game" / "LINK");
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::filesystem::path directory, outside;
};

TEST_F(GameOwnerDirectory, TheDirectoryAndEverythingInItBecomeTheOwners) {
    // Only user and group numbers could be checked without root. Because only a user is named,
    // nobody's login group is the group expected everywhere.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const std::filesystem::path game = directory / "game";
    EXPECT_EQ(DirectoryOwnerName(game), "");  // root's
    std::string refusal;
    const std::optional<GameOwner> owner = ParseGameOwner("nobody", &refusal);
    ASSERT_TRUE(owner.has_value()) << refusal;
    EXPECT_EQ(ApplyGameOwner(*owner, game), "");
    for (const auto& path :
         {game, game / "DH3USER.DAT", game / "examples", game / "examples" / "door.sys", game / "LINK"}) {
        EXPECT_EQ(OwnerOf(path).user, nobody->pw_uid) << path;
        EXPECT_EQ(OwnerOf(path).group, nobody->pw_gid) << path;
    }
    // The outside file is still root's, even though LINK inside the game points at it.
    EXPECT_EQ(OwnerOf(outside).user, 0u);
    EXPECT_EQ(DirectoryOwnerName(game), "nobody");
}

// Runs as any user. Giving the game to the user and group it already has succeeds with an empty
// message and changes nothing. A directory that does not exist gives a message starting with the
// refusal text.
TEST_F(GameOwnerDirectory, GivingTheGameToItsOwnUserChangesNothingElse) {
    const std::filesystem::path game = directory / "game";
    const Owner before = OwnerOf(game / "DH3USER.DAT");
    GameOwner same{before.user, before.group, "me"};
    EXPECT_EQ(ApplyGameOwner(same, game), "");
    EXPECT_EQ(OwnerOf(game / "DH3USER.DAT").user, before.user);
    EXPECT_EQ(ApplyGameOwner(same, directory / "missing").find("cannot change the owner of "), 0u);
}

}  // namespace
}  // namespace dh3
