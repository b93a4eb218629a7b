#pragma once
// The switches every program answers alike, before it reads a file of the game or writes one:
// --help and -h print the program's usage on standard output, --version its version; a switch the
// program does not know prints the usage on standard error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh3 {

// The exit code of a command line that names a switch the program does not know.
inline constexpr int kUsageExitCode = 2;

// "dh3 1.0.0": the program's name and the version of the programs.
std::string VersionLine(std::string_view program);

// When an argument is --help, -h or --version, answers the first of them on standard output and
// gives the exit code 0; otherwise nothing, and the program goes on.
std::optional<int> AnswerInformationSwitch(const std::vector<std::string>& arguments,
                                           std::string_view program, std::string_view usage);

// "<program>: <problem>" and the usage on standard error; the exit code kUsageExitCode.
int RefuseCommandLine(std::string_view program, std::string_view problem, std::string_view usage);

}  // namespace dh3
