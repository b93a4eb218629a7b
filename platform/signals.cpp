/*
 * Turns SIGHUP, SIGTERM and SIGINT into a recorded termination signal and SIGWINCH into a resize
 * flag, both sig_atomic_t values that the rest of the program polls. The termination handler also
 * writes a byte to a non-blocking self-pipe whose read end TerminationWakeFd hands out, so a poll
 * on it wakes even if it began after the flag was set.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace dh3 {
namespace {
volatile std::sig_atomic_t terminationSignal = 0;
volatile std::sig_atomic_t resizeRequested = 0;
int wakePipe[2] = {-1, -1};

void OnTermination(int signal) {
    terminationSignal = signal;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // The write end is non-blocking, so with the pipe full the write fails instead of stalling
        // the handler; the pipe stays readable either way.
        [[maybe_unused]] ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    }
}
void OnResize(int) {
    resizeRequested = 1;
}

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a sleeping poll returns with EINTR
    sigaction(signal, &action, nullptr);
}
}  // namespace

void InstallSignalHandlers() {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
    Install(SIGHUP, OnTermination);
    Install(SIGTERM, OnTermination);
    Install(SIGINT, OnTermination);
    Install(SIGWINCH, OnResize);
    Install(SIGPIPE, SIG_IGN);
}

bool TerminationRequested() {
    return terminationSignal != 0;
}
int TerminationSignal() {
    return terminationSignal;
}
void RequestTermination(int signal) {
    terminationSignal = signal;
}
void ClearTerminationRequest() {
    terminationSignal = 0;
}

int TerminationWakeFd() {
    return wakePipe[0];
}

bool TakeResizeRequest() {
    if (!resizeRequested) return false;
    resizeRequested = 0;
    return true;
}

}  // namespace dh3
