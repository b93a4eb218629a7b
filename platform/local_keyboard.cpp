/*
 * Turns bytes from a descriptor into PC key codes queued for the sysop. The source reads without
 * waiting, except while an escape sequence is unfinished; the keyboard asks its source only when
 * its queue is empty.
 */
#include "platform/local_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace dh3 {
namespace {
// How long the rest of an escape sequence may take to arrive before ESC counts as a key.
constexpr int kEscapeWaitMs = 30;
}  // namespace

void TerminalKeySource::Poll(std::string& keys) {
    if (atEnd_) return;
    for (;;) {
        pollfd ready{fd_, POLLIN, 0};
        // After a lone ESC, a 30 ms wait lets the rest of a sequence arrive; if nothing comes,
        // Timeout lets the decoder finish what it holds.
        int timeout = decoder_.Pending() ? kEscapeWaitMs : 0;
        int result = ::poll(&ready, 1, timeout);
        if (result < 0 && errno == EINTR) return;
        if (result <= 0) {
            decoder_.Timeout(keys);
            return;
        }
        char buffer[256];
        ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        // End of file or an error ends the source for good, after the decoder flushes any half
        // sequence.
        if (got <= 0) {
            decoder_.Timeout(keys);
            atEnd_ = true;
            return;
        }
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), keys);
        if (!decoder_.Pending()) return;
    }
}

void LocalKeyboard::Poll() {
    if (!source_) return;
    std::string keys;
    source_->Poll(keys);
    for (unsigned char key : keys) queue_.push_back(key);
}

bool LocalKeyboard::KeyPressed() {
    if (queue_.empty()) Poll();
    return !queue_.empty();
}

std::uint8_t LocalKeyboard::ReadKey() {
    if (!KeyPressed()) return 0;
    std::uint8_t key = queue_.front();
    queue_.pop_front();
    return key;
}

void LocalKeyboard::PushKeys(std::string_view keys) {
    for (unsigned char key : keys) queue_.push_back(key);
}

void LocalKeyboard::Clear() {
    // Polling first also throws away keys already waiting at the source.
    Poll();
    queue_.clear();
}

}  // namespace dh3
