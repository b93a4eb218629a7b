// dh3init: the sysop's setup program; `dh3init --help` tells every way it runs.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_run.h"
#include "platform/version.h"
#include "setup/game_owner.h"
#include "setup/node_command.h"
#include "setup/setup_commands.h"
#include "setup/setup_options.h"

namespace {

// Help and version are handled in main before this; any mode without a case returns 0.
int RunMode(const dh3::SetupOptions& options) {
    switch (options.Mode) {
        case dh3::SetupMode::kNewGame:
            return dh3::RunNewGame(options.Yes);
        case dh3::SetupMode::kDrawMap:
            return dh3::RunDrawMap();
        case dh3::SetupMode::kNode:
            return dh3::RunNodeCommand(options.Node);
        case dh3::SetupMode::kDialogue:
            return dh3::RunSetupProgram();
        default:
            return 0;
    }
}

// The mode, then the game directory given to the owner when one was named.
int RunCommand(const dh3::SetupOptions& options, const std::optional<dh3::GameOwner>& owner) {
    int result = 0;
    // code is RunProgram's own return and result the mode's; they are kept apart so that either
    // can fail the run.
    const int code = dh3::RunProgram([&] { result = RunMode(options); });
    // The owner is applied only after a fully successful run; a nonzero RunProgram code takes
    // precedence over the mode's result.
    if (code != 0 || result != 0 || !owner) return code != 0 ? code : result;
    // The current directory is taken as the game directory.
    const std::string failure = dh3::ApplyGameOwner(*owner, std::filesystem::current_path());
    if (failure.empty()) return 0;
    std::fprintf(stderr, "dh3init: %s\n", failure.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<dh3::SetupOptions> options = dh3::ParseSetupOptions(arguments, &error);
    if (!options) {
        std::fprintf(stderr, "dh3init: %s\n%s", error.c_str(), dh3::kSetupUsage);
        // Exit 2 for unusable arguments, after the error and the usage text.
        return 2;
    }
    if (options->Mode == dh3::SetupMode::kHelp) {
        std::fputs(dh3::kSetupUsage, stdout);
        return 0;
    }
    if (options->Mode == dh3::SetupMode::kVersion) {
        std::printf("dh3init %s\n", dh3::kVersion);
        return 0;
    }
    std::optional<dh3::GameOwner> owner;
    // The owner is resolved before any mode runs, so an unknown user or group stops dh3init with
    // exit 1 before it touches any file.
    if (options->Owner) {
        std::string refusal;
        owner = dh3::ParseGameOwner(*options->Owner, &refusal);
        if (!owner) {
            std::fprintf(stderr, "dh3init: --owner %s: %s\n", options->Owner->c_str(), refusal.c_str());
            return 1;
        }
    }
    return RunCommand(*options, owner);
}
