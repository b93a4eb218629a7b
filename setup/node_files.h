#pragma once
// The files the setup dialogue writes for a node: the node configuration DH3<node>.CFG that the
// door reads, the sample DOS batch file DH3<node>.BAT, and the start script DH3<node>.sh that a
// Linux BBS runs as the node's door command.

#include <span>
#include <string>
#include <string_view>

#include "setup/node_answers.h"

namespace dh3 {

// The BBS file as it goes into the configuration. A DOS path (no "/") is written all in upper case,
// as DOS BBSes expect. In a Linux path only the file name is upper-cased: folders are case sensitive,
// and the door finds the drop file in its folder whatever the case of its name.
std::string BbsFileAsWritten(std::string_view typed);

// The texts, in CR LF lines (the start script in LF lines). The start script changes into the game
// directory and runs the door program given, by its full path.
std::string NodeConfigText(int node, const NodeAnswers& answers);
std::string SampleBatchText(int node);
std::string StartScriptText(int node, std::string_view gameDirectory, std::string_view doorProgram);

std::string NodeConfigName(int node);   // DH3<node>.CFG
std::string SampleBatchName(int node);  // DH3<node>.BAT
std::string StartScriptName(int node);  // DH3<node>.sh

// The dh3 that lies beside the running program, whether both are installed or copied together.
std::string DoorProgramPath();

// The setting lines every configuration gets as they are, before the answers.
std::span<const char* const> StandardSettings();

// Each writes its file in the current directory, replacing an older one; a failure is a run-time
// write error. The start script is made executable.
void WriteNodeConfig(int node, const NodeAnswers& answers);
void WriteSampleBatch(int node);
void WriteStartScript(int node);

}  // namespace dh3
