#pragma once
// The caller's line on a serial port that the door drives itself (the node is configured INTERNAL):
// the node's serial device, raw, 8 data bits, no parity, 1 stop bit, at the speed the door sets.
// The caller is gone when the modem drops carrier detect or the device hangs up. One such port
// at a time is open in a process.

#include <termios.h>

#include <functional>
#include <string>

#include "platform/line.h"
#include "platform/line_buffers.h"

namespace dh3 {

// Why a serial port could not be opened; the sysop sees the number.
enum SerialOpenError : int {
    kSerialOpened = 0,
    kSerialBadPort = 1,      // the port is not COM1 to COM4
    kSerialNoDevice = 2,     // nothing answers at the port's device
    kSerialAlreadyOpen = 3,  // this process has its serial port open already
};

// The device of COM1 to COM4.
std::string SerialDevicePath(int port);
// What a PC's UART would be programmed with for the rate: 115200 div rate, where a rate below 2
// counts as 2.
int UartDivisor(int rate);
// The standard terminal speed nearest (by ratio) to the speed the divisor gives; a divisor right
// between two speeds gets the faster one.
speed_t NearestTerminalSpeed(int divisor);

class SerialLine final : public BufferedLine {
  public:
    using DevicePathFor = std::function<std::string(int port)>;
    // Reads the modem lines (TIOCM_* bits) of the open device; false when it has none.
    using ModemLinesReader = std::function<bool(int fd, int& lines)>;

    explicit SerialLine(int port, DevicePathFor devicePath = SerialDevicePath,
                        ModemLinesReader modemLines = {});
    ~SerialLine() override;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    bool Open() override;
    void Close() override;
    void Send(std::string_view bytes) override;
    void Flush() override;
    void Drain() override;
    void Purge() override;
    bool CarrierLost() override;
    void SetBaud(int rate) override;
    int WaitFd() const override { return fd_ >= 0 && !hungUp_ ? fd_ : -1; }

    // Why the last Open failed (kSerialOpened after a success).
    int OpenError() const { return openError_; }

  private:
    int Install();
    void Receive() override;
    // Carrier detect as the modem reports it; true on a device without modem lines.
    bool CarrierDetected();

    int port_;
    DevicePathFor devicePath_;
    ModemLinesReader modemLines_;
    int fd_ = -1;
    int openError_ = kSerialOpened;
    termios saved_{};
    bool hasModemLines_ = false;
    bool hungUp_ = false;
};

}  // namespace dh3
