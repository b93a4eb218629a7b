#pragma once
// A program run without a terminal, as a BBS runs a door: standard input, output and error are
// pipes. The test gets what it wrote to each and how it ended.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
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

// A program on pipes that the test holds: it types when it likes, reads the output when it likes
// (or never, as a caller who stopped reading), and may send the program signals.
class PipedProgram {
  public:
    PipedProgram(const std::vector<std::string>& command, const std::filesystem::path& directory,
                 const std::map<std::string, std::string>& environment = {});
    // Kills the program if it still runs.
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    void Type(std::string_view keys);
    void CloseInput();
    void Signal(int signal);
    // The bytes waiting in the output pipe, unread.
    int UnreadOutput() const;
    // How much the output pipe holds.
    int OutputCapacity() const;
    // Reads standard error (and, with readOutput, standard output) until the program has ended or
    // the deadline has passed; true when it has ended. A program that outlives the deadline is
    // killed.
    bool WaitForExit(std::chrono::milliseconds deadline, bool readOutput = true);

    bool Running() const { return !status_.has_value(); }
    int ExitCode() const;  // the negative signal number when a signal ended it
    const std::string& Output() const { return output_; }
    const std::string& Errors() const { return errors_; }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int outputFd_ = -1;
    int errorsFd_ = -1;
    std::optional<int> status_;
    std::string output_;
    std::string errors_;
};

}  // namespace dh3::e2e
