// dh3maint: the sysop's maintenance run between visits (for example nightly from cron), then the
// ranking bulletins. It works on the game in the current directory.
//   dh3maint                    the run with its progress line, then the bulletins
//   dh3maint --quiet            the same, printing nothing but errors (for cron, which mails output)
//   dh3maint --bulletins-only   the bulletins alone, the game unchanged
//   dh3maint --help, --version  how to call it, the version

#include <cstdio>
#include <string>
#include <vector>

#include "common/game_directory_access.h"
#include "maint/bulletins.h"
#include "maint/maintenance.h"
#include "platform/local_console.h"
#include "platform/program_run.h"
#include "platform/program_switches.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"

namespace {

constexpr const char* kUsage =
    "usage: dh3maint [--quiet] [--bulletins-only]\n"
    "       dh3maint --help | -h | --version\n"
    "\n"
    "Run in the game directory, for example nightly from cron.\n"
    "  (no switch)        the maintenance run with its progress line, then the bulletins\n"
    "                     RANKINGS.ANS, RANKINGS.TXT and RANKINGS.HTML\n"
    "  --quiet            the same, printing nothing but errors (for cron, which mails output)\n"
    "  --bulletins-only   the bulletins alone, the game unchanged\n"
    "  --help, -h         this text\n"
    "  --version          the version\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = dh3::AnswerInformationSwitch(arguments, "dh3maint", kUsage)) return *answered;
    bool quiet = false;
    bool bulletinsOnly = false;
    for (const std::string& option : arguments) {
        if (option == "--quiet") {
            quiet = true;
        } else if (option == "--bulletins-only") {
            bulletinsOnly = true;
        } else {
            return dh3::RefuseCommandLine("dh3maint", "unknown switch " + option, kUsage);
        }
    }
    // The progress goes to standard output (or the terminal); errors always reach standard error.
    if (quiet && std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("dh3maint: /dev/null");
        return 2;
    }
    // Run from the BBS user's crontab in a game directory another user owns, it says so at once.
    if (const auto problem =
            dh3::FindAccessProblem({dh3::kRankingsAnsiName, dh3::kRankingsTextName, dh3::kRankingsHtmlName});
        problem && !bulletinsOnly) {
        std::fprintf(stderr, "dh3maint: %s: mend it with: %s\n", dh3::AccessProblemText(*problem).c_str(),
                     dh3::AccessMendCommand(*problem).c_str());
        return 1;
    }
    return dh3::RunProgram([&] {
        if (!quiet) dh3::AttachLocalTerminal();
        dh3::MaintenanceReport report;
        if (!bulletinsOnly) report = dh3::RunMaintenance();
        try {
            dh3::WriteBulletins();
        } catch (const dh3::LockNotGranted& notGranted) {
            if (notGranted.Interrupted()) throw;
            report.bulletinsLocked = notGranted.Detail();
        }
        if (bulletinsOnly && report.bulletinsLocked.empty()) {
            dh3::LocalWrite(std::string("Bulletins written: ") + dh3::kRankingsAnsiName + " " +
                            dh3::kRankingsTextName + " " + dh3::kRankingsHtmlName + "\r\n");
        }
        // What another program kept locked is reported, and the run fails, so cron mails it.
        for (const std::string& line : dh3::DescribeUndone(report)) {
            std::fprintf(stderr, "dh3maint: %s\n", line.c_str());
        }
        if (!report.Complete()) dh3::EndProgram(1);
    });
}
