#include "platform/program_run.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/local_console.h"
#include "platform/record_file.h"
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
    } catch (const LockNotGranted& notGranted) {
        // Another program kept a record locked (or this one was told to end while it waited).
        errorMessage = notGranted.what();
        code = 1;
    } catch (const std::bad_alloc&) {
        // Not enough memory: the sysop is told, the caller is not, and nothing is saved.
        errorMessage = "\a\aSorry, not enough memory! Program requires at least 256K";
    } catch (const std::exception& unexpected) {
        // A fault of the program itself: it ends as a run-time error does, with what it says.
        errorMessage = RunTimeErrorMessage(kUnexpectedError, unexpected.what());
        code = kUnexpectedError;
    }
    int messageRow = 0;  // where the message ends on the local screen
    if (!errorMessage.empty()) {
        LocalNotice(errorMessage);
        messageRow = Console().Screen.CursorRow() - 1;
    }
    if (exitPath) {
        try {
            exitPath();
        } catch (...) {
            // The line is gone or the disk failed while ending: the program ends all the same.
        }
    }
    // The message stays readable on the terminal above the shell's prompt; it is repeated on
    // standard error only when the terminal could not show the row it stands on.
    const LocalConsole& local = Console();
    const bool repeat =
        !errorMessage.empty() && local.Presenter != nullptr &&
        (messageRow < 1 || messageRow > std::min(local.Screen.Rows(), local.Presenter->TerminalRows()));
    DetachLocalTerminal();
    if (repeat) std::fprintf(stderr, "%s\n", errorMessage.c_str());
    return code;
}

}  // namespace dh3
