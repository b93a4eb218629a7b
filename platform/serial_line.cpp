#include "platform/serial_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace dh3 {
namespace {
constexpr int kUartClock = 115200;

// The line that holds this process's serial port, like the PC driver that was installed once.
const SerialLine* portHolder = nullptr;

struct StandardSpeed {
    int bitsPerSecond;
    speed_t speed;
};
constexpr StandardSpeed kStandardSpeeds[] = {
    {300, B300},   {600, B600},     {1200, B1200},   {1800, B1800},   {2400, B2400},     {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool ReadModemLinesOfDevice(int fd, int& lines) {
    return ::ioctl(fd, TIOCMGET, &lines) == 0;
}

// 8 data bits, no parity, 1 stop bit, nothing done to the bytes. Carrier detect is watched (no
// CLOCAL) and the modem hangs up should the door die with the port open (HUPCL).
termios RawLineSettings(termios settings) {
    ::cfmakeraw(&settings);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CLOCAL | CRTSCTS);
    settings.c_cflag |= CS8 | CREAD | HUPCL;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

}  // namespace

std::string SerialDevicePath(int port) {
    return "/dev/ttyS" + std::to_string(port - 1);
}

int UartDivisor(int rate) {
    return kUartClock / (rate < 2 ? 2 : rate);
}

speed_t NearestTerminalSpeed(int divisor) {
    if (divisor < 1) divisor = 1;
    const double wanted = static_cast<double>(kUartClock) / divisor;
    const StandardSpeed* nearest = &kStandardSpeeds[0];
    double nearestRatio = 0;
    for (const StandardSpeed& standard : kStandardSpeeds) {
        double ratio = standard.bitsPerSecond > wanted ? standard.bitsPerSecond / wanted
                                                       : wanted / standard.bitsPerSecond;
        if (&standard == &kStandardSpeeds[0] || ratio <= nearestRatio) {
            nearest = &standard;
            nearestRatio = ratio;
        }
    }
    return nearest->speed;
}

SerialLine::SerialLine(int port, DevicePathFor devicePath, ModemLinesReader modemLines)
    : port_(port),
      devicePath_(std::move(devicePath)),
      modemLines_(modemLines ? std::move(modemLines) : ModemLinesReader(ReadModemLinesOfDevice)) {}

SerialLine::~SerialLine() {
    if (fd_ >= 0) Close();
}

bool SerialLine::Open() {
    openError_ = Install();
    return openError_ == kSerialOpened;
}

int SerialLine::Install() {
    // The PC driver answered "already installed" before it looked at the port number.
    if (portHolder != nullptr) return kSerialAlreadyOpen;
    if (port_ < 1 || port_ > 4) return kSerialBadPort;
    // Without O_NONBLOCK the open would wait for carrier detect.
    int fd = ::open(devicePath_(port_).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kSerialNoDevice;
    termios saved{};
    if (!::isatty(fd) || ::tcgetattr(fd, &saved) != 0) {
        ::close(fd);
        return kSerialNoDevice;
    }
    termios raw = RawLineSettings(saved);
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        ::close(fd);
        return kSerialNoDevice;
    }
    int lines = 0;
    hasModemLines_ = modemLines_(fd, lines);
    fd_ = fd;
    saved_ = saved;
    hungUp_ = false;
    received_.Clear();
    gathered_.Drop();
    portHolder = this;
    return kSerialOpened;
}

void SerialLine::Close() {
    if (fd_ < 0) return;
    Flush();
    // The BBS gets its line back as it left it; a hung-up device takes no settings.
    if (!hungUp_ && DrainTerminalOutput(fd_)) ::tcsetattr(fd_, TCSANOW, &saved_);
    ::close(fd_);
    fd_ = -1;
    if (portHolder == this) portHolder = nullptr;
}

void SerialLine::Send(std::string_view bytes) {
    if (fd_ < 0 || hungUp_) return;
    gathered_.Add(bytes);
    if (gathered_.Full()) Flush();
}

void SerialLine::Flush() {
    if (fd_ < 0 || hungUp_) {
        gathered_.Drop();
        return;
    }
    // The device takes bytes only as fast as its speed allows; a caller who hangs up meanwhile
    // must not keep the door waiting.
    if (!gathered_.WriteTo(fd_, [this] { return !CarrierLost(); }) && !CarrierLost()) hungUp_ = true;
}

void SerialLine::Drain() {
    Flush();
    if (fd_ >= 0 && !hungUp_ && !DrainTerminalOutput(fd_)) hungUp_ = true;
}

void SerialLine::Purge() {
    gathered_.Drop();
    if (fd_ >= 0 && !hungUp_) ::tcflush(fd_, TCOFLUSH);
}

void SerialLine::Receive() {
    if (fd_ < 0 || hungUp_) return;
    // End of file or EIO: the device hung up.
    hungUp_ = !ReadWhatArrived(
        fd_, [this](std::string_view bytes) { received_.Add(bytes); }, NextRead());
}

bool SerialLine::CarrierDetected() {
    if (!hasModemLines_) return true;
    int lines = 0;
    if (!modemLines_(fd_, lines)) return true;  // the hang-up shows in the next read
    return (lines & TIOCM_CD) != 0;
}

bool SerialLine::CarrierLost() {
    if (fd_ < 0) return false;
    Receive();
    // The modem's word counts at once, even with keys still unread.
    return hungUp_ || !CarrierDetected();
}

void SerialLine::SetBaud(int rate) {
    if (fd_ < 0 || hungUp_) return;
    const speed_t speed = NearestTerminalSpeed(UartDivisor(rate));
    // What was sent before goes out at the speed it was sent at.
    Flush();
    if (!DrainTerminalOutput(fd_)) return;
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0) return;
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8;
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
    ::tcsetattr(fd_, TCSANOW, &settings);
}

}  // namespace dh3
