// The door's side of the sysop's monitor, with a real socket in the test's game directory and the
// test playing the monitor.

#include "door/sysop_monitor.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "door/door_session.h"
#include "door/sysop_shell.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "platform/local_console.h"
#include "platform/unix_socket.h"
#include "tests/support/door_test.h"
#include "tests/support/silent_listener.h"

namespace dh3 {
namespace {

constexpr int kNode = 7;
const std::string kSocket = "DH37.MON";
// The door answers during the call that serves the monitor; this only gives the kernel a moment.
constexpr int kAnswerMs = 200;

// The test's end of a monitor connection.
class TestMonitor {
  public:
    TestMonitor() : fd_(ConnectToPath(kSocket)) {}
    ~TestMonitor() { Close(); }
    bool Connected() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void Send(MonitorMessage type, std::string_view payload = {}) {
        const std::string message = EncodeMessage(type, payload);
        ASSERT_EQ(::send(fd_, message.data(), message.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(message.size()));
    }
    // The door's next message, waiting a moment for it; false when none comes or the door closed.
    bool Receive(MonitorMessage& type, std::string& payload) {
        while (!reader_.Next(type, payload)) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, kAnswerMs) <= 0) return false;
            char buffer[8192];
            ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            reader_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        return true;
    }
    MonitorMessage ReceiveType() {
        MonitorMessage type{};
        std::string payload;
        return Receive(type, payload) ? type : MonitorMessage{};
    }
    // The screen as this monitor got it so far.
    void ApplyScreens(TextScreen& screen) {
        MonitorMessage type{};
        std::string payload;
        while (Receive(type, payload)) {
            if (type == MonitorMessage::kScreen) {
                ASSERT_TRUE(ApplyScreenUpdate(payload, screen));
            }
        }
    }

  private:
    int fd_;
    MessageReader reader_;
};

class SysopMonitorTest : public testing::DoorTest {
  protected:
    void SetUp() override {
        testing::DoorTest::SetUp();
        caller = &StartRemote();
        Door().StatusOn = false;
        Door().FirstName = "Calamity";
        Door().LastName = "Jane";
    }
    void TearDown() override {
        WithdrawSysopMonitor();
        testing::DoorTest::TearDown();
    }
    testing::ScriptedLine* caller = nullptr;

    SysopMonitor& Offered() {
        OfferSysopMonitor(kNode);
        EXPECT_NE(Door().Monitor, nullptr) << ReadFile("DH3.LOG");
        return *Door().Monitor;
    }
};

TEST_F(SysopMonitorTest, TheSocketIsTheOwnersAloneAndGoneAfterTheVisit) {
    Offered();
    struct stat status {};
    ASSERT_EQ(::lstat(kSocket.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    WithdrawSysopMonitor();
    EXPECT_FALSE(std::filesystem::exists(kSocket));
}

TEST_F(SysopMonitorTest, AStaleSocketIsReplacedAndAnythingElseIsLeftAlone) {
    // A socket whose visit was killed: nobody answers there.
    {
        SocketFile file;
        std::string problem;
        int fd = ListenAtPath(kSocket, file, problem);
        ASSERT_GE(fd, 0) << problem;
        ::close(fd);
    }
    SysopMonitor& monitor = Offered();
    TestMonitor watcher;
    ASSERT_TRUE(watcher.Connected());
    watcher.Send(MonitorMessage::kAttach, "sam");
    monitor.Serve();
    EXPECT_EQ(watcher.ReceiveType(), MonitorMessage::kWelcome);
    WithdrawSysopMonitor();

    // A live socket of another visit, and a file that is no socket: the visit goes on without.
    SocketFile other;
    std::string problem;
    int live = ListenAtPath(kSocket, other, problem);
    ASSERT_GE(live, 0) << problem;
    OfferSysopMonitor(kNode);
    EXPECT_EQ(Door().Monitor, nullptr);
    ::close(live);
    RemoveSocketFile(other);
    WriteFile(kSocket, "notes");
    OfferSysopMonitor(kNode);
    EXPECT_EQ(Door().Monitor, nullptr);
    EXPECT_EQ(ReadFile(kSocket), "notes");
    std::filesystem::remove(kSocket);

    // A listener that never takes a connection: the probe gives up at once and leaves it there.
    {
        testing::SilentListener silent(kSocket);
        ASSERT_TRUE(silent.Ready());
        struct stat before {};
        ASSERT_EQ(::lstat(kSocket.c_str(), &before), 0);
        OfferSysopMonitor(kNode);
        EXPECT_EQ(Door().Monitor, nullptr);
        struct stat after {};
        ASSERT_EQ(::lstat(kSocket.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    const std::string log = ReadFile("DH3.LOG");
    EXPECT_NE(log.find("node=7 warning reason=no-monitor detail=\"another program answers at DH37.MON\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("node=7 warning reason=no-monitor detail=\"DH37.MON is in the way and is no socket\""),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("node=7 warning reason=no-monitor detail=\"another program holds DH37.MON and does not "
                 "answer\""),
        std::string::npos)
        << log;
}

TEST_F(SysopMonitorTest, TheMonitorSeesTheLocalScreenAndTypesAsTheSysop) {
    SysopMonitor& monitor = Offered();
    DoorWrite("Howdy, \x1b[1;33mpartner!");
    TestMonitor watcher;
    watcher.Send(MonitorMessage::kAttach, "sam on /dev/pts/9");
    monitor.Serve();
    ASSERT_EQ(watcher.ReceiveType(), MonitorMessage::kWelcome);
    TextScreen seen;
    watcher.ApplyScreens(seen);
    EXPECT_EQ(seen.RowText(1).substr(0, 15), "Howdy, partner!");
    EXPECT_EQ(seen.CellAt(8, 1).attribute, 0x0E);

    // Up arrow (a sysop key) and a key typed for the caller.
    watcher.Send(MonitorMessage::kKeys, std::string("\0\x48x", 3));
    EXPECT_EQ(DoorReadKey(), 'x');
    EXPECT_EQ(Door().TimeAdjust, 2);
    EXPECT_FALSE(Door().FromRemote);

    DoorWrite("\a and more");
    PresentConsole();
    bool beeped = false;
    MonitorMessage type{};
    std::string payload;
    while (watcher.Receive(type, payload)) {
        if (type == MonitorMessage::kBeep) beeped = true;
        if (type == MonitorMessage::kScreen) ApplyScreenUpdate(payload, seen);
    }
    EXPECT_TRUE(beeped);
    EXPECT_EQ(seen.RowText(1).substr(0, 24), "Howdy, partner! and more");
    // The caller's line carried only what the game wrote.
    EXPECT_EQ(caller->sent, "Howdy, \x1b[1;33mpartner!\a and more");
}

TEST_F(SysopMonitorTest, TheEscapeThatEndsTheMonitorsChatNeverReachesTheCaller) {
    SysopMonitor& monitor = Offered();
    TestMonitor watcher;
    watcher.Send(MonitorMessage::kAttach, "sam");
    monitor.Serve();
    ASSERT_EQ(watcher.ReceiveType(), MonitorMessage::kWelcome);
    caller->sent.clear();

    // Alt-C, a word with a Ctrl-L in it, and ESC alone, as the monitor passes them on.
    watcher.Send(MonitorMessage::kKeys, std::string("\0\x2eho\x0cwdy\x1b", 9));
    caller->TypeAt(clock.MonotonicMs() + 30000, "z");
    EXPECT_EQ(DoorReadKey(), 'z');
    EXPECT_EQ(
        caller->sent,
        "\r\n\x1b[1;31mChat mode enabled.  ESC exits.\r\n\x1b[1;34mhowdy\x1b[0;37mChat mode ended!\r\n");
}

TEST_F(SysopMonitorTest, AfterAWaitOnlyWhatTheWaitFoundReadableIsServed) {
    SysopMonitor& monitor = Offered();
    std::vector<int> listening;
    monitor.AddWaitFds(listening);
    ASSERT_EQ(listening.size(), 1u);  // the listening socket alone while no monitor is attached

    TestMonitor first;
    first.Send(MonitorMessage::kAttach, "sam");
    monitor.Serve(std::vector<int>{});  // the wait was ended by the caller's key
    EXPECT_FALSE(monitor.Attached());
    monitor.Serve(listening);
    ASSERT_TRUE(monitor.Attached());
    EXPECT_EQ(first.ReceiveType(), MonitorMessage::kWelcome);

    std::vector<int> watched;
    monitor.AddWaitFds(watched);
    ASSERT_EQ(watched.size(), 2u);
    const std::vector<int> attachedOnly{watched[1]};
    first.Close();
    monitor.Serve(listening);  // a new connection is looked at, the attached one is not
    EXPECT_TRUE(monitor.Attached());
    monitor.Serve(attachedOnly);
    EXPECT_FALSE(monitor.Attached());  // its leaving was seen once the wait said so
}

TEST_F(SysopMonitorTest, OneMonitorAtATimeAndAQueryIsAnsweredMeanwhile) {
    SysopMonitor& monitor = Offered();
    Door().TimeLeft = 30;
    TestMonitor first;
    first.Send(MonitorMessage::kAttach, "sam on /dev/pts/2\x1b[2J");
    monitor.Serve();
    ASSERT_EQ(first.ReceiveType(), MonitorMessage::kWelcome);

    TestMonitor second;
    second.Send(MonitorMessage::kAttach, "kid");
    monitor.Serve();
    MonitorMessage type{};
    std::string payload;
    ASSERT_TRUE(second.Receive(type, payload));
    EXPECT_EQ(type, MonitorMessage::kBusy);
    EXPECT_EQ(payload, "sam on /dev/pts/2.[2J since 10:00");  // no control byte of the sender's
    EXPECT_FALSE(second.Receive(type, payload));              // and closed

    TestMonitor query;
    query.Send(MonitorMessage::kQuery);
    monitor.Serve();
    ASSERT_TRUE(query.Receive(type, payload));
    ASSERT_EQ(type, MonitorMessage::kVisitInfo);
    auto info = DecodeVisitInfo(payload);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->node, kNode);
    EXPECT_EQ(info->caller, "Calamity Jane");
    EXPECT_EQ(info->minutesLeft, 30);
    EXPECT_EQ(info->watcher, "sam on /dev/pts/2.[2J since 10:00");

    // The first leaves; the next one is welcome.
    first.Close();
    monitor.Serve();
    EXPECT_FALSE(monitor.Attached());
    TestMonitor third;
    third.Send(MonitorMessage::kAttach, "kid");
    monitor.Serve();
    EXPECT_EQ(third.ReceiveType(), MonitorMessage::kWelcome);
}

TEST_F(SysopMonitorTest, TheShellRunsOnTheMonitorWhileTheCallerWaits) {
    SysopMonitor& monitor = Offered();
    TestMonitor watcher;
    watcher.Send(MonitorMessage::kAttach, "sam");
    monitor.Serve();
    ASSERT_EQ(watcher.ReceiveType(), MonitorMessage::kWelcome);
    watcher.Send(MonitorMessage::kShellDone);  // as soon as it is asked
    SysopShell();
    bool asked = false;
    MonitorMessage type{};
    std::string payload;
    while (watcher.Receive(type, payload)) asked = asked || type == MonitorMessage::kRunShell;
    EXPECT_TRUE(asked);

    // A monitor that is gone by then ends the wait too.
    watcher.Close();
    SysopShell();
    EXPECT_FALSE(monitor.Attached());
}

TEST_F(SysopMonitorTest, AnotherUserIsTurnedAwayEvenWhereTheFileModeWouldLetHimIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can play another user";
    SysopMonitor& monitor = Offered();
    ::chmod(kSocket.c_str(), 0666);
    pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(65534) != 0) ::_exit(2);
        int fd = ConnectToPath(kSocket);
        if (fd < 0) ::_exit(3);
        const std::string attach = EncodeMessage(MonitorMessage::kAttach, "intruder");
        ::send(fd, attach.data(), attach.size(), MSG_NOSIGNAL);
        char byte;
        // The door closes the connection without a word.
        ::_exit(::recv(fd, &byte, 1, 0) <= 0 ? 0 : 4);
    }
    for (int i = 0; i < 50 && !monitor.Attached(); ++i) {
        monitor.Serve();
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            child = -1;
            break;
        }
        ::usleep(20 * 1000);
    }
    if (child > 0) ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(monitor.Attached());
}

TEST_F(SysopMonitorTest, ALocalVisitOffersNoMonitor) {
    ResetDoorAndConsole();
    StartLocal();
    OfferSysopMonitor(1);
    EXPECT_EQ(Door().Monitor, nullptr);
    EXPECT_FALSE(std::filesystem::exists("DH31.MON"));
}

}  // namespace
}  // namespace dh3
