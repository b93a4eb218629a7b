#pragma once
// A pseudo-terminal pair standing in for a serial port and the modem on it, for the serial line's
// tests.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace dh3::testing {

// How long a test waits for bytes that should be on their way before it gives up on them; the
// assertions are about what arrived, never about how fast.
constexpr int kPatienceMs = 5000;

// A pseudo-terminal pair standing in for a serial port and the modem on it: the door opens the
// terminal side by its name, as it opens /dev/ttyS0; the test is the modem on the other side and
// keeps a second descriptor on the terminal side to look at its settings.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        modem = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (modem < 0 || ::grantpt(modem) != 0 || ::unlockpt(modem) != 0) return;
        deviceName = ::ptsname(modem);
        observer = ::open(deviceName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        HangUp();
        if (observer >= 0) ::close(observer);
    }
    bool Usable() const { return modem >= 0 && observer >= 0; }

    void HangUp() {
        if (modem >= 0) ::close(modem);
        modem = -1;
    }
    void CallerTypes(const std::string& bytes) const {
        ASSERT_EQ(::write(modem, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What the door sent, up to `count` bytes.
    std::string ModemReceives(std::size_t count) const {
        std::string got;
        while (got.size() < count) {
            pollfd ready{modem, POLLIN, 0};
            if (::poll(&ready, 1, kPatienceMs) <= 0) break;
            char buffer[4096];
            ssize_t n = ::read(modem, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    termios Settings() const {
        termios settings{};
        ::tcgetattr(observer, &settings);
        return settings;
    }

    int modem = -1;
    int observer = -1;
    std::string deviceName;
};

}  // namespace dh3::testing
