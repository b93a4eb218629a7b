#pragma once
// A program run without a terminal, as a BBS runs a door: standard input, output and error are
// pipes. The test gets what it wrote to each and how it ended.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"

namespace dh3::e2e {

struct PipeRunResult {
    bool finished = false;  // false: still running at the deadline, then killed
    int exitCode = -1;      // the negative signal number when a signal ended it
    std::string output;
    std::string errors;
};

// Runs the command in the directory with the input on standard input (closed after it).
PipeRunResult RunWithPipes(const std::vector<std::string>& command, const std::filesystem::path& directory,
                           const std::string& input,
                           const std::map<std::string, std::string>& environment = {},
                           std::chrono::milliseconds deadline = kDeadline);

}  // namespace dh3::e2e
