/*
 * Tests SerialLine on a pseudo-terminal, whose device name LineOn hands back whatever port number
 * is asked for. It also tests the free functions that map a port to a device path and a rate to a
 * UART divisor and a terminal speed. The cases cover the raw eight-bit settings Open puts on the
 * device, carrier taken from a modem-lines reader, and SetBaud. They also check that the device
 * gets its settings back on Close or destruction, that a failed open gives an error code, and that
 * only one port may be open at a time.
 */
#include "platform/serial_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/pseudo_terminal.h"

namespace dh3 {
namespace {

using testing::kPatienceMs;
using testing::PseudoTerminal;

// A serial line on the pseudo-terminal, whatever port number it is given.
std::unique_ptr<SerialLine> LineOn(const PseudoTerminal& device, int port = 1,
                                   SerialLine::ModemLinesReader modemLines = {}) {
    // Captured by value, so the resolver keeps its own copy of the name.
    std::string name = device.deviceName;
    return std::make_unique<SerialLine>(
        port, [name](int) { return name; }, std::move(modemLines));
}

class SerialLineTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.Usable()); }

    PseudoTerminal device;
};

TEST(SerialPortNumbers, ComOneToFourAreTheFirstFourSerialDevices) {
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath(4), "/dev/ttyS3");
}

TEST(SerialSpeeds, TheRateBecomesTheUartDivisorAndTheNearestStandardSpeed) {
    struct Case {
        int rate;
        int divisor;
        speed_t speed;
    };
    // The divisor is 115200 over the rate, truncated: 2400 gives 48, 110 gives 1047 (from
    // 1047.27), and 65535 gives 1.
    const Case cases[] = {
        {2400, 48, B2400},
        {38400, 3, B38400},
        {19200, 6, B19200},
        {9600, 12, B9600},
        {300, 384, B300},
        {57600, 2, B57600},
        {65535, 1, B115200},
        {115200, 1, B115200},
        // Below 2 counts as 2: the divisor 57600 gives 2 bits a second, and the slowest standard
        // speed is the nearest.
        {0, 57600, B300},
        {1, 57600, B300},
        {-300, 57600, B300},
        {110, 1047, B300},
        // Rates no standard speed has go to the nearest by ratio.
        {14400, 8, B19200},
        {28800, 4, B38400},
        {7200, 16, B9600},
        {1800, 64, B1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(UartDivisor(c.rate), c.divisor);
        EXPECT_EQ(NearestTerminalSpeed(c.divisor), c.speed);
    }
}

TEST_F(SerialLineTest, TheLineRunsRawEightBitsNoParityOneStopBitWatchingCarrier) {
    auto line = LineOn(device);
    ASSERT_TRUE(line->Open());
    termios settings = device.Settings();
    // CLOCAL is off so carrier counts, and HUPCL drops the modem lines when the device is last
    // closed.
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CLOCAL | CRTSCTS), 0u);
    EXPECT_EQ(settings.c_cflag & (HUPCL | CREAD), static_cast<tcflag_t>(HUPCL | CREAD));
    // No line editing, echo, signal characters, output processing, flow control or CR-to-LF
    // mapping, so every byte passes as sent.
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
}

TEST_F(SerialLineTest, CarrierFollowsTheModemsCarrierDetect) {
    int modemLines = TIOCM_CD | TIOCM_DSR | TIOCM_CTS;
    // The reader returns whatever modemLines holds at each call. Clearing only carrier detect,
    // with DSR and CTS still up, must flip CarrierLost.
    auto line = LineOn(device, 1, [&modemLines](int, int& lines) {
        lines = modemLines;
        return true;
    });
    ASSERT_TRUE(line->Open());
    EXPECT_FALSE(line->CarrierLost());
    modemLines &= ~TIOCM_CD;
    EXPECT_TRUE(line->CarrierLost());
}

TEST_F(SerialLineTest, SetBaudProgramsTheNearestStandardSpeed) {
    auto line = LineOn(device);
    ASSERT_TRUE(line->Open());
    // A rate of 0 counts as below 2, so it comes out at the slowest standard speed, B300.
    const std::pair<int, speed_t> cases[] = {{2400, B2400}, {38400, B38400}, {0, B300}, {19200, B19200}};
    for (const auto& [rate, speed] : cases) {
        SCOPED_TRACE(rate);
        line->SetBaud(rate);
        termios settings = device.Settings();
        EXPECT_EQ(::cfgetospeed(&settings), speed);
        EXPECT_EQ(::cfgetispeed(&settings), speed);
        // Changing speed keeps eight data bits, no parity and one stop bit.
        EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    }
}

TEST_F(SerialLineTest, ClosingGivesTheDeviceItsSettingsBack) {
    termios before = device.Settings();
    ::cfsetispeed(&before, B9600);
    ::cfsetospeed(&before, B9600);
    before.c_cflag |= CLOCAL;
    // Puts the device in a state the line does not use itself (9600, CLOCAL on). It is then read
    // back, so the comparison uses what the driver actually kept.
    ASSERT_EQ(::tcsetattr(device.observer, TCSANOW, &before), 0);
    before = device.Settings();

    for (bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "line dropped" : "line closed");
        auto line = LineOn(device);
        ASSERT_TRUE(line->Open());
        line->SetBaud(2400);
        // Shows the line really changed the settings, so the restore checked below is not
        // trivially true.
        ASSERT_NE(device.Settings().c_lflag, before.c_lflag);
        if (byDestructor) {
            line.reset();
        } else {
            line->Close();
        }
        termios after = device.Settings();
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(::cfgetospeed(&after), B9600);
        EXPECT_EQ(std::string(after.c_cc, after.c_cc + NCCS), std::string(before.c_cc, before.c_cc + NCCS));
    }
}

TEST_F(SerialLineTest, OpenErrorsSayWhichPortOrDeviceFailed) {
    const std::filesystem::path plainFile =
        std::filesystem::temp_directory_path() / ("dh3-serial-" + std::to_string(::getpid()));
    std::ofstream(plainFile) << "not a terminal";
    struct Case {
        int port;
        std::string device;
        int code;
    };
    // Ports outside 1 to 4 are a bad port. A path that is missing, /dev/null or a plain file, none
    // of them a terminal, is no device.
    const Case cases[] = {
        {0, device.deviceName, kSerialBadPort},  {5, device.deviceName, kSerialBadPort},
        {-1, device.deviceName, kSerialBadPort}, {1, "/nonexistent/ttyS0", kSerialNoDevice},
        {2, "/dev/null", kSerialNoDevice},       {4, plainFile.string(), kSerialNoDevice},
        {4, device.deviceName, kSerialOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + " " + c.device);
        SerialLine line(c.port, [&c](int) { return c.device; });
        EXPECT_EQ(line.Open(), c.code == kSerialOpened);
        EXPECT_EQ(line.OpenError(), c.code);
        // WaitFd gives a descriptor only when the open succeeded.
        EXPECT_EQ(line.WaitFd() >= 0, c.code == kSerialOpened);
    }
    std::filesystem::remove(plainFile);
}

TEST_F(SerialLineTest, OnlyOnePortIsOpenAtATime) {
    PseudoTerminal otherDevice;
    ASSERT_TRUE(otherDevice.Usable());
    auto line = LineOn(device, 1);
    ASSERT_TRUE(line->Open());

    // Already open comes first, as with the PC driver that was installed already.
    for (int port : {2, 9}) {
        SCOPED_TRACE(port);
        auto other = LineOn(otherDevice, port);
        EXPECT_FALSE(other->Open());
        EXPECT_EQ(other->OpenError(), kSerialAlreadyOpen);
        other->Close();  // a line that did not open gives nothing back
    }
    // A second Open of the line that is already open is refused the same way.
    EXPECT_FALSE(line->Open());
    EXPECT_EQ(line->OpenError(), kSerialAlreadyOpen);

    // The port that is open goes on working, and once it is closed another may open.
    line->Send("still here");
    line->Flush();
    EXPECT_EQ(device.ModemReceives(10), "still here");
    // Closing frees the single open slot, so a line on the other device can now open.
    line->Close();
    auto other = LineOn(otherDevice, 2);
    EXPECT_TRUE(other->Open());
}

}  // namespace
}  // namespace dh3
