#pragma once
// A caller on one node of a game, as a BBS connects him: the node's configuration DH3<n>.CFG and a
// DOOR.SYS of his own, the door started on a pseudo-terminal, and the steps of his visit, each
// waiting for the screen that follows it. Several callers on several nodes play one game at once.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tests/e2e/game_directory.h"
#include "tests/e2e/pty_session.h"

namespace dh3::e2e {

class NodeCaller {
  public:
    // Writes the node's files for the caller "first last" and starts the door for him.
    NodeCaller(const GameDirectory& game, int node, const std::string& first, const std::string& last,
               const std::map<std::string, std::string>& environment = {});

    PtySession& Door() { return *door_; }

    // From the door's first screen to the main menu: a new player takes the alias, a returning one
    // passes his news.
    ::testing::AssertionResult EnterAsNewPlayer(const std::string& alias);
    ::testing::AssertionResult EnterAsReturningPlayer();
    // Sends the keys and waits until the text comes in the output that follows them.
    ::testing::AssertionResult Send(std::string_view keys, std::string_view until);
    // A main-menu command, up to the menu's prompt after it.
    ::testing::AssertionResult Command(std::string_view keys);
    // Sends the keys and waits for the door's end.
    ::testing::AssertionResult Leave(std::string_view keys);
    // The BBS sends SIGHUP (the caller hung up); waits for the door's end.
    ::testing::AssertionResult HangUp();
    // The output since the last keys were sent.
    std::string Since() const;

  private:
    std::unique_ptr<PtySession> door_;
    std::size_t sent_ = 0;  // the length of the output when the last keys were sent
};

// The node's configuration and its drop file, for a caller of that name (45 minutes, ANSI).
void WriteNodeFiles(const GameDirectory& game, int node, const std::string& first, const std::string& last);

// Today's date as the game writes it, MM/DD/YY.
std::string TodaysDateText();

}  // namespace dh3::e2e
