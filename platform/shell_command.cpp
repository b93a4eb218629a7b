#include "platform/shell_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/local_console.h"
#include "platform/raw_terminal.h"

extern char** environ;

namespace dh3 {
namespace {

// The terminal's normal settings, as the program found them, for the shell.
termios normalSettings{};
bool haveNormalSettings = false;

}  // namespace

bool SysopHasTerminal() {
    return Console().Presenter != nullptr && ::isatty(STDIN_FILENO);
}

void LeaveSysopTerminal() {
    PresentConsole();
    Console().Presenter.reset();
    RestoreTerminalMode();
    haveNormalSettings = ::tcgetattr(STDIN_FILENO, &normalSettings) == 0;
}

void ReturnToSysopTerminal() {
    // A shell with job control may leave the terminal to its own process group when it is killed;
    // the program could not even change the terminal's settings then.
    if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) {
        struct sigaction ignore = {};
        struct sigaction previous = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGTTOU, &ignore, &previous);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        ::sigaction(SIGTTOU, &previous, nullptr);
    }
    // Whatever the shell left, the terminal goes back to these settings when the program ends.
    if (haveNormalSettings) ::tcsetattr(STDIN_FILENO, TCSANOW, &normalSettings);
    EnterRawMode(STDIN_FILENO);
    Console().Presenter = TerminalPresenter::OpenIfTerminal(STDOUT_FILENO);
    PresentConsole();
}

void RunAndWait(const std::string& program, bool onSysopTerminal) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!onSysopTerminal) {
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The door ignores SIGPIPE and, while it waits, the keyboard's signals; the shell must not.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT}) sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // Ctrl-C and Ctrl-\ typed in the shell are meant for it, not for the door.
    struct sigaction ignore = {};
    struct sigaction previousInterrupt = {};
    struct sigaction previousQuit = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &previousInterrupt);
    ::sigaction(SIGQUIT, &ignore, &previousQuit);

    std::fflush(nullptr);  // what the door wrote comes before what the shell writes
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = -1;
    if (::posix_spawnp(&child, program.c_str(), &files, &attributes, argv, environ) == 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    ::sigaction(SIGINT, &previousInterrupt, nullptr);
    ::sigaction(SIGQUIT, &previousQuit, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
}

void RunSysopShell() {
    const bool onSysopTerminal = SysopHasTerminal();
    if (onSysopTerminal) LeaveSysopTerminal();
    RunAndWait(CommandInterpreter(), onSysopTerminal);
    if (onSysopTerminal) ReturnToSysopTerminal();
}

std::string CommandInterpreter() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

}  // namespace dh3
