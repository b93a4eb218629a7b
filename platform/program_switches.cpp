/*
 * Prints the answers to the switches every program shares: help or version text on standard
 * output, a refusal with the usage on standard error.
 */
#include "platform/program_switches.h"

#include <cstdio>

#include "platform/version.h"

namespace dh3 {
namespace {

void Print(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
    // A newline is added only when the text lacks one, so usage that ends in a newline is not
    // followed by a blank line.
    if (!text.empty() && text.back() != '\n') std::fputc('\n', to);
    std::fflush(to);
}

bool AsksForHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

}  // namespace

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + kVersion;
}

std::optional<int> AnswerInformationSwitch(const std::vector<std::string>& arguments,
                                           std::string_view program, std::string_view usage) {
    // Arguments are scanned in order, so with "--version -h" the version is printed.
    for (const std::string& argument : arguments) {
        if (AsksForHelp(argument)) {
            Print(stdout, usage);
            return 0;
        }
        if (argument == "--version") {
            Print(stdout, VersionLine(program));
            return 0;
        }
    }
    return std::nullopt;
}

int RefuseCommandLine(std::string_view program, std::string_view problem, std::string_view usage) {
    Print(stderr, std::string(program) + ": " + std::string(problem));
    Print(stderr, usage);
    return kUsageExitCode;
}

}  // namespace dh3
