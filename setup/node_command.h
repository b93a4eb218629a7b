#pragma once
// dh3init --node: one node's configuration and start script written without questions, for scripts
// and packages. No data file is touched.

#include <optional>
#include <string>
#include <string_view>

#include "setup/node_answers.h"
#include "setup/setup_options.h"

namespace dh3 {

// The node number given, 1 to kMaxNodes; 0 when it is not one.
int ParseNodeNumber(std::string_view text);

// The answers with the command line's values put in; nullopt with the reason in *refusal when a
// value breaks the rules the dialogue keeps.
std::optional<NodeAnswers> NodeAnswersWithOptions(NodeAnswers answers, const NodeOptions& options,
                                                  std::string* refusal);

// Writes DH3<node>.CFG and DH3<node>.sh; exit code 2 with a message on standard error for a value
// that cannot be used, before anything is written.
int RunNodeCommand(const NodeOptions& options);

}  // namespace dh3
