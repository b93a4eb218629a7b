#pragma once
// The answers that the node configuration files already in the game directory give, read as the
// door reads them, so that dh3init offers them again and a sysop's own lines are not lost.

#include <optional>
#include <string_view>

#include "setup/node_answers.h"

namespace dh3 {

// The answers a configuration text gives; what it does not name is a new node's answer. Setting
// lines that no answer writes (MONO, INACTIVE, a STATUS OFF, ...) go into OtherSettings as they are.
NodeAnswers AnswersFromConfig(std::string_view text);

// The answers of DH3<node>.CFG in the current directory; nullopt when it cannot be read.
std::optional<NodeAnswers> ExistingAnswers(int node);

// The answers a node starts from: its own configuration's, else a new node's with the BBS and sysop
// names of node 1's configuration (the names are the same for every node).
NodeAnswers StartingAnswers(int node);

// How many nodes the current directory holds configurations for: DH31.CFG, DH32.CFG, ... up to the
// first one missing.
int ConfiguredNodes();

}  // namespace dh3
