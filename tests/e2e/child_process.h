#pragma once
// What every program started by the end-to-end tests shares: where the binaries are, a small
// fixed environment (no pauses, a known terminal type, nothing inherited that could change the
// program's behaviour) and the start of the program in its game directory.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dh3::e2e {

// The path of a built program (dh3, dh3init, ...) in the directory DH3_BIN_DIR names.
std::string ProgramPath(const std::string& name);

// The environment of a started program: PATH, HOME, TERM=xterm-256color and DH3_FAST=1, with the
// given variables added or replacing those.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra);

// A command made ready before fork, so the child only changes directory and executes.
class ChildCommand {
  public:
    ChildCommand(std::vector<std::string> command, std::filesystem::path directory,
                 std::vector<std::string> environment);
    // In the forked child: runs the command in its directory (the first word is looked up in PATH
    // when it has no slash). Never returns; exit code 127 when the start fails.
    [[noreturn]] void Exec() const;

  private:
    std::vector<std::string> command_;
    std::filesystem::path directory_;
    std::vector<std::string> environment_;
    std::vector<char*> arguments_;
    std::vector<char*> variables_;
};

}  // namespace dh3::e2e
