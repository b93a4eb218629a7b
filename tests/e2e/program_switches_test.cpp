// The switches every program answers before it touches a game: --help and -h, --version, and a
// switch it does not know. None of them reads a node configuration or writes DH3.LOG.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/version.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/game_directory.h"
#include "tests/e2e/pipe_run.h"

namespace dh3::e2e {
namespace {

struct SwitchCase {
    const char* program;
    std::vector<std::string> arguments;
    int exitCode;
    // What starts standard output and standard error ("" for nothing at all).
    std::string output;
    std::string errors;
};

// The file names in the directory.
std::vector<std::string> Files(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ProgramSwitchesTest, EveryProgramAnswersItsSwitchesWithoutTouchingTheGame) {
    const std::string version = kVersion;
    const SwitchCase cases[] = {
        {"dh3", {"--help"}, 0, "usage: dh3 <node> [--connect HOST:PORT]\n", ""},
        {"dh3", {"-h"}, 0, "usage: dh3 <node> [--connect HOST:PORT]\n", ""},
        {"dh3", {"1", "--help"}, 0, "usage: dh3 <node> [--connect HOST:PORT]\n", ""},
        {"dh3", {"--version"}, 0, "dh3 " + version + "\n", ""},
        {"dh3", {"--bogus"}, 2, "", "dh3: unknown switch --bogus\nusage: dh3 <node>"},
        {"dh3", {"1", "-q"}, 2, "", "dh3: unknown switch -q\nusage: dh3 <node>"},
        {"dh3", {"/X"}, 2, "", "dh3: unknown switch /X\nusage: dh3 <node>"},
        {"dh3maint", {"--help"}, 0, "usage: dh3maint [--quiet] [--bulletins-only]\n", ""},
        {"dh3maint", {"-h"}, 0, "usage: dh3maint [--quiet] [--bulletins-only]\n", ""},
        {"dh3maint", {"--version"}, 0, "dh3maint " + version + "\n", ""},
        {"dh3maint", {"--quiet", "--bogus"}, 2, "", "dh3maint: unknown switch --bogus\nusage: dh3maint"},
        {"dh3view", {"--help"}, 0, "usage: dh3view\n", ""},
        {"dh3view", {"-h"}, 0, "usage: dh3view\n", ""},
        {"dh3view", {"--version"}, 0, "dh3view " + version + "\n", ""},
        {"dh3view", {"--bogus"}, 2, "", "dh3view: unknown switch --bogus\nusage: dh3view"},
    };
    for (const SwitchCase& c : cases) {
        std::string line = c.program;
        for (const std::string& argument : c.arguments) line += " " + argument;
        SCOPED_TRACE(line);
        GameDirectory empty;  // a node configuration here would be read by a visit
        std::vector<std::string> command{ProgramPath(c.program)};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const PipeRunResult run = RunWithPipes(command, empty.Path(), "");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(c.output.empty() ? run.output.empty() : run.output.starts_with(c.output)) << run.output;
        EXPECT_TRUE(c.errors.empty() ? run.errors.empty() : run.errors.starts_with(c.errors)) << run.errors;
        // The usage names every switch; the version is one line.
        if (c.output.starts_with("usage: dh3 ")) {
            for (const char* named :
                 {"/L", "/S", "/M", "? or /?", "--monitor", "--connect", "--help", "--version"})
                EXPECT_NE(run.output.find(named), std::string::npos) << named;
        }
        if (c.output.starts_with("usage: dh3maint")) {
            for (const char* named : {"--quiet", "--bulletins-only", "--help", "--version"})
                EXPECT_NE(run.output.find(named), std::string::npos) << named;
        }
        EXPECT_EQ(Files(empty.Path()), std::vector<std::string>{});  // no DH3.LOG, no bulletin
    }
}

}  // namespace
}  // namespace dh3::e2e
