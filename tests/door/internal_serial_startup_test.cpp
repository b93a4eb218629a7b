// The start of a visit on a node configured INTERNAL: the door opens the node's serial port itself
// and leaves standard input and output to the sysop.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "door/com_port.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/door_startup.h"
#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "tests/support/door_test.h"
#include "tests/support/pseudo_terminal.h"

namespace dh3 {
namespace {

using testing::PseudoTerminal;

class InternalSerialStartupTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        DoorTest::SetUp();
        ASSERT_TRUE(device.Usable());
        UseSerialPortAt(device.deviceName);
    }

    // The line the door opens is a serial line on the port of the configuration, found at `path`.
    void UseSerialPortAt(std::string path) {
        Door().OpenCallerLine = [this, path](const LineChoice& choice) -> std::unique_ptr<Line> {
            EXPECT_EQ(choice.Kind, LineKind::kSerial);
            return std::make_unique<SerialLine>(choice.Port, [this, path](int port) {
                portAsked = port;
                return path;
            });
        };
    }

    // Starts the door with the configuration and the first argument; the exit code when the start
    // ended the program. What went to standard error is in `standardError`.
    std::optional<int> Init(const std::string& config, const std::string& argument) {
        WriteFile("DH37.CFG", config);
        std::optional<int> exitCode;
        ::testing::internal::CaptureStderr();
        try {
            DoorInit("DH37.CFG", {argument});
        } catch (const ProgramExit& exit) {
            exitCode = exit.code;
        }
        standardError = ::testing::internal::GetCapturedStderr();
        return exitCode;
    }

    bool ScreenShows(std::string_view text) const {
        for (int row = 1; row <= 25; ++row) {
            if (Row(row).find(text) != std::string::npos) return true;
        }
        return false;
    }

    PseudoTerminal device;
    int portAsked = 0;
    std::string standardError;
};

TEST_F(InternalSerialStartupTest, TheDoorOpensTheConfiguredPortAtTheLockedRate) {
    ASSERT_EQ(Init("INTERNAL\r\nCOMPORT 2\r\nLOCKED 19200\r\n", "7"), std::nullopt);
    EXPECT_EQ(portAsked, 2);
    ASSERT_NE(Door().CallerLine, nullptr);
    EXPECT_EQ(Row(1), "Setting Locked Baud Rate To: 19200");
    EXPECT_FALSE(ScreenShows("Fossil"));  // there is no FOSSIL driver to speak of
    termios settings = device.Settings();
    EXPECT_EQ(::cfgetospeed(&settings), B19200);
    EXPECT_EQ(settings.c_cflag & CLOCAL, 0u);

    ComSendString("Howdy\r\n");
    ComFlushOutput();
    EXPECT_EQ(device.ModemReceives(7), "Howdy\r\n");

    // The end of the visit hands the port back as the BBS left it.
    DoorDeinit();
    EXPECT_NE(device.Settings().c_lflag & ICANON, 0u);
    SerialLine next(1, [this](int) { return device.deviceName; });
    EXPECT_TRUE(next.Open());
}

TEST_F(InternalSerialStartupTest, WithoutALockedRateTheDropFilesRateIsProgrammed) {
    // No drop file is read without a BBSTYPE: the rate stays 0, which the PC's divisor rule makes
    // the slowest speed there is.
    ASSERT_EQ(Init("INTERNAL\r\nCOMPORT 1\r\n", "7"), std::nullopt);
    termios settings = device.Settings();
    EXPECT_EQ(::cfgetospeed(&settings), B300);
    EXPECT_FALSE(ScreenShows("Setting Locked Baud Rate"));
}

TEST_F(InternalSerialStartupTest, APortThatWillNotOpenEndsTheProgramWithItsErrorCode) {
    struct Case {
        std::string config;
        std::string devicePath;  // empty: the door's own choice of device
        bool anotherPortOpen;
        int code;
    };
    const Case cases[] = {
        {"INTERNAL\r\nCOMPORT 5\r\n", "", false, 1},
        {"INTERNAL\r\nCOMPORT 0\r\n", "", false, 1},
        {"INTERNAL\r\nCOMPORT 3\r\n", "/nonexistent/ttyS2", false, 2},
        {"INTERNAL\r\nCOMPORT 3\r\n", "/dev/null", false, 2},
        {"INTERNAL\r\nCOMPORT 1\r\n", "=", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config + c.devicePath);
        ResetDoorAndConsole();
        if (c.devicePath.empty()) {
            Door().OpenCallerLine = DoorSession().OpenCallerLine;
            Door().AttachSysopTerminal = [] {};
        } else {
            UseSerialPortAt(c.devicePath == "=" ? device.deviceName : c.devicePath);
        }
        SerialLine held(2, [this](int) { return device.deviceName; });
        if (c.anotherPortOpen) {
            ASSERT_TRUE(held.Open());
        }

        EXPECT_EQ(Init(c.config, "7"), 0);
        const std::string notice = "com_install error: code = " + std::to_string(c.code);
        EXPECT_EQ(Row(1), notice);
        EXPECT_EQ(standardError, notice + "\n");  // no terminal shows the screen here
        EXPECT_EQ(Door().Ending, EndReason::kSysop);
        EXPECT_FALSE(ScreenShows("Fossil"));
    }
}

TEST_F(InternalSerialStartupTest, TheSysopsTerminalIsAttachedOnceWhenTheDoorDrivesThePort) {
    struct Case {
        std::string config;
        std::string argument;
        int attached;
    };
    const Case cases[] = {
        {"INTERNAL\r\n", "7", 1},  // the caller is on the serial port: the terminal is the sysop's
        {"", "7", 0},              // a stdio door: standard input and output are the caller's
        {"INTERNAL\r\n", "/S", 1},
        {"INTERNAL\r\n", "?", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config + c.argument);
        ResetDoorAndConsole();
        if (!c.config.empty()) UseSerialPortAt(device.deviceName);
        int attached = 0;
        Door().AttachSysopTerminal = [&attached] { ++attached; };
        Init(c.config, c.argument);
        EXPECT_EQ(attached, c.attached);
        Door().CallerLine.reset();
    }
}

}  // namespace
}  // namespace dh3
