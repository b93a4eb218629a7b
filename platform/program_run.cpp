#include "platform/program_run.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace dh3 {

int RunProgram(const std::function<void()>& body, const std::function<void()>& exitPath) {
    InstallSignalHandlers();
    int code = 0;
    std::string errorMessage;
    try {
        body();
    } catch (const ProgramExit& exit) {
        code = exit.code;
    } catch (const RunTimeError& error) {
        errorMessage = error.what();
        code = error.Code();
    } catch (const std::bad_alloc&) {
        // Not enough memory: the sysop is told, the caller is not, and nothing is saved.
        errorMessage = "\a\aSorry, not enough memory! Program requires at least 256K";
    }
    if (!errorMessage.empty()) LocalNotice(errorMessage);
    if (exitPath) {
        try {
            exitPath();
        } catch (...) {
            // The line is gone or the disk failed while ending: the program ends all the same.
        }
    }
    bool shownOnTerminal = Console().Presenter != nullptr;
    DetachLocalTerminal();
    if (!errorMessage.empty() && shownOnTerminal) std::fprintf(stderr, "%s\n", errorMessage.c_str());
    return code;
}

}  // namespace dh3
