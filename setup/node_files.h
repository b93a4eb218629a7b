#pragma once
// The files the setup dialogue writes for a node: the node configuration DH3<node>.CFG that the
// door reads, the sample DOS batch file DH3<node>.BAT, and the start script DH3<node>.sh that a
// Linux BBS runs as the node's door command.

#include <string>
#include <string_view>

#include "setup/node_answers.h"

namespace dh3 {

// The BBS file as it goes into the configuration. A DOS path (no "/") is written all in upper case,
// as DOS BBSes expect. In a Linux path only the file name is upper-cased: folders are case sensitive,
// and the door finds the drop file in its folder whatever the case of its name.
std::string BbsFileAsWritten(std::string_view typed);

// The texts, in CR LF lines (the start script in LF lines).
std::string NodeConfigText(int node, const NodeAnswers& answers);
std::string SampleBatchText(int node);
std::string StartScriptText(int node, std::string_view gameDirectory);

std::string NodeConfigName(int node);   // DH3<node>.CFG
std::string SampleBatchName(int node);  // DH3<node>.BAT
std::string StartScriptName(int node);  // DH3<node>.sh

// Writes the configuration in the current directory, replacing an older one; a failure is a
// run-time write error.
void WriteNodeConfig(int node, const NodeAnswers& answers);
// Writes the batch file and, beside it, the start script (executable) for the current directory.
void WriteSampleBatch(int node);

}  // namespace dh3
