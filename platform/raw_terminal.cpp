#include "platform/raw_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace dh3 {
namespace {
int savedFd = -1;
termios saved{};
bool exitHookRegistered = false;
}  // namespace

bool EnterRawMode(int fd, bool rawOutput) {
    if (!::isatty(fd) || ::tcgetattr(fd, &saved) != 0) return false;
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    if (rawOutput) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSAFLUSH, &raw) != 0) return false;
    if (!exitHookRegistered) std::atexit(RestoreTerminalMode);
    exitHookRegistered = true;
    savedFd = fd;
    return true;
}

void RestoreTerminalMode() {
    if (savedFd < 0) return;
    // Keys typed but not read are thrown away; output still queued is not waited for, since a
    // caller who stopped reading would hold the program here.
    ::tcflush(savedFd, TCIFLUSH);
    ::tcsetattr(savedFd, TCSANOW, &saved);
    savedFd = -1;
}

}  // namespace dh3
