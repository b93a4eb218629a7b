#include "platform/stdio_line.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/raw_terminal.h"

namespace dh3 {
StdioLine::~StdioLine() {
    if (opened_) Close();
}

bool StdioLine::Open() {
    if (::fcntl(inputFd_, F_GETFL) < 0 || ::fcntl(outputFd_, F_GETFL) < 0) return false;
    rawMode_ = EnterRawMode(inputFd_, true);
    opened_ = true;
    return true;
}

void StdioLine::Close() {
    Flush();
    if (rawMode_) RestoreTerminalMode();
    rawMode_ = false;
    opened_ = false;
}

void StdioLine::Send(std::string_view bytes) {
    if (outputFailed_) return;
    gathered_.Add(bytes);
    if (gathered_.Full()) Flush();
}

void StdioLine::Flush() {
    FlushTo(outputFd_);
}

void StdioLine::Drain() {
    Flush();
    if (!outputFailed_ && !DrainTerminalOutput(outputFd_)) outputFailed_ = true;
}

void StdioLine::Purge() {
    gathered_.Drop();
    if (::isatty(outputFd_)) ::tcflush(outputFd_, TCOFLUSH);
}

void StdioLine::Receive() {
    if (inputEnded_) return;
    // End of file or a line error: the caller hung up.
    inputEnded_ = !ReadWhatArrived(
        inputFd_, [this](std::string_view bytes) { received_.Add(bytes); }, NextRead());
}

bool StdioLine::CarrierLost() {
    if (!inputEnded_ && !received_.Ready() && HangUpLookDue()) Receive();
    // Keys that arrived before the hang-up are still read; the caller is gone once they are used up.
    return outputFailed_ || (inputEnded_ && !received_.Ready());
}

}  // namespace dh3
