// What every back end of the caller's line must do, one set of cases run against each: standard
// input and output (pipes), a serial port (a pseudo-terminal pair), a telnet socket (a socket
// pair whose other end speaks telnet) and a connection the door opens (to a socket listening on
// 127.0.0.1, whose other end passes plain bytes).

#include "platform/line.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/connect_line.h"
#include "platform/line_buffers.h"
#include "platform/serial_line.h"
#include "platform/signals.h"
#include "platform/stdio_line.h"
#include "platform/tcp_address.h"
#include "platform/telnet_line.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/telnet_peer.h"

namespace dh3 {
namespace {

using testing::kPatienceMs;

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads what arrives on the descriptor until `enough` says so or the patience runs out.
void ReadUntil(int fd, const std::function<void(std::string_view)>& take,
               const std::function<bool()>& enough) {
    while (!enough()) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, kPatienceMs) <= 0) return;
        char buffer[65536];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return;
        take(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

// One back end with the caller's end of its connection.
class LineRig {
  public:
    virtual ~LineRig() = default;
    Line& DoorSide() { return *line_; }
    // The bytes the caller's terminal means to send; a rig encodes them as its connection needs.
    virtual void CallerTypes(std::string_view keys) = 0;
    // The data the door sent, until `count` bytes have come (or the patience has run out).
    virtual std::string CallerReceives(std::size_t count) = 0;
    // The caller is gone: the connection is closed from the far end.
    virtual void CallerHangsUp() = 0;
    virtual long WriteCalls() const = 0;

  protected:
    std::unique_ptr<Line> line_;
};

class StdioRig final : public LineRig {
  public:
    StdioRig() {
        if (::pipe(toDoor_) != 0 || ::pipe(fromDoor_) != 0) return;
        auto line = std::make_unique<StdioLine>(toDoor_[0], fromDoor_[1]);
        stdio_ = line.get();
        line_ = std::move(line);
    }
    ~StdioRig() override {
        line_.reset();
        for (int* fd : {&toDoor_[0], &toDoor_[1], &fromDoor_[0], &fromDoor_[1]}) CloseIfOpen(*fd);
    }
    void CallerTypes(std::string_view keys) override {
        ASSERT_EQ(::write(toDoor_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    std::string CallerReceives(std::size_t count) override {
        std::string got;
        ReadUntil(
            fromDoor_[0], [&got](std::string_view bytes) { got += bytes; },
            [&] { return got.size() >= count; });
        return got;
    }
    void CallerHangsUp() override {
        CloseIfOpen(toDoor_[1]);
        CloseIfOpen(fromDoor_[0]);
    }
    long WriteCalls() const override { return stdio_->WriteCalls(); }

  private:
    int toDoor_[2]{-1, -1};
    int fromDoor_[2]{-1, -1};
    StdioLine* stdio_ = nullptr;
};

class SerialRig final : public LineRig {
  public:
    SerialRig() {
        const std::string name = device_.deviceName;
        auto line = std::make_unique<SerialLine>(1, [name](int) { return name; });
        serial_ = line.get();
        line_ = std::move(line);
    }
    void CallerTypes(std::string_view keys) override { device_.CallerTypes(std::string(keys)); }
    std::string CallerReceives(std::size_t count) override { return device_.ModemReceives(count); }
    void CallerHangsUp() override { device_.HangUp(); }
    long WriteCalls() const override { return serial_->WriteCalls(); }

  private:
    testing::PseudoTerminal device_;
    SerialLine* serial_ = nullptr;
};

class TelnetRig final : public LineRig {
  public:
    TelnetRig() {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets_) != 0) return;
        auto line = std::make_unique<TelnetLine>(sockets_[0]);
        telnet_ = line.get();
        line_ = std::move(line);
    }
    ~TelnetRig() override {
        line_.reset();
        CloseIfOpen(sockets_[0]);
        CloseIfOpen(sockets_[1]);
    }
    void CallerTypes(std::string_view keys) override {
        const std::string encoded = testing::TelnetPeer::Typed(keys);
        ASSERT_EQ(::write(sockets_[1], encoded.data(), encoded.size()), static_cast<ssize_t>(encoded.size()));
    }
    std::string CallerReceives(std::size_t count) override {
        ReadUntil(
            sockets_[1], [this](std::string_view bytes) { peer_.Receive(bytes); },
            [&] { return peer_.data.size() >= count; });
        std::string got = peer_.data;
        peer_.data.clear();
        return got;
    }
    void CallerHangsUp() override { CloseIfOpen(sockets_[1]); }
    long WriteCalls() const override { return telnet_->WriteCalls(); }

  private:
    int sockets_[2]{-1, -1};
    TelnetLine* telnet_ = nullptr;
    testing::TelnetPeer peer_;
};

// The BBS listens and the door connects when its line opens; the test is the BBS's end of the
// connection, which passes the caller's bytes as they are.
class ConnectRig final : public LineRig {
  public:
    ConnectRig() {
        auto line = std::make_unique<ConnectLine>(ParseTcpAddress(listener_.Target()).value());
        connect_ = line.get();
        line_ = std::move(line);
    }
    ~ConnectRig() override {
        line_.reset();
        CloseIfOpen(bbs_);
    }
    void CallerTypes(std::string_view keys) override {
        ASSERT_EQ(::write(Bbs(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    std::string CallerReceives(std::size_t count) override {
        std::string got;
        ReadUntil(
            Bbs(), [&got](std::string_view bytes) { got += bytes; }, [&] { return got.size() >= count; });
        return got;
    }
    void CallerHangsUp() override { CloseIfOpen(Bbs()); }
    long WriteCalls() const override { return connect_->WriteCalls(); }

  private:
    // The door's connection, taken when the test first needs it (the line connects on opening).
    int& Bbs() {
        if (bbs_ < 0) bbs_ = listener_.Accept(kPatienceMs);
        return bbs_;
    }

    testing::LoopbackListener listener_;
    int bbs_ = -1;
    ConnectLine* connect_ = nullptr;
};

struct BackEnd {
    const char* name;
    std::function<std::unique_ptr<LineRig>()> make;
};

class LineTest : public ::testing::TestWithParam<BackEnd> {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        rig = GetParam().make();
        ASSERT_TRUE(rig->DoorSide().Open());
    }
    void TearDown() override {
        SetOutputStallLimitForTests(0);
        ClearTerminationRequest();
    }

    Line& line() { return rig->DoorSide(); }

    // What the caller typed, up to `count` bytes, waiting on the line's descriptor as the door does.
    std::string DoorReceives(std::size_t count) {
        std::string got;
        while (got.size() < count) {
            std::uint8_t byte;
            if (line().ReadByte(byte)) {
                got += static_cast<char>(byte);
                continue;
            }
            pollfd ready{line().WaitFd(), POLLIN, 0};
            if (ready.fd < 0 || ::poll(&ready, 1, kPatienceMs) <= 0) break;
        }
        return got;
    }

    // Whether the line sees the caller gone within the patience, looking as a waiting door does.
    bool CarrierLostSoon() {
        for (int waited = 0; waited < kPatienceMs; waited += 50) {
            std::uint8_t byte;
            while (line().ReadByte(byte)) {
            }
            if (line().CarrierLost()) return true;
            ::poll(nullptr, 0, 50);
        }
        return false;
    }

    std::unique_ptr<LineRig> rig;
};

TEST_P(LineTest, BytesGoBothWaysUnchanged) {
    // A cooked terminal would turn LF into CR LF, strip the eighth bit or stop at XOFF; telnet would
    // take 0xFF as a command.
    const std::string toCaller("\x1b[1;33mHi\n\xdb\xb0\x13\x11\xff\xff\x00x", 17);
    line().Send(toCaller);
    line().Flush();
    EXPECT_EQ(rig->CallerReceives(toCaller.size()), toCaller);

    // ... and would take Ctrl-C as a signal, CR as LF, Ctrl-S as a pause, DEL as an erase.
    const std::string typed("\x03\x13\x11\x7f\x1a\x80\xff\ra", 9);
    rig->CallerTypes(typed);
    EXPECT_EQ(DoorReceives(typed.size()), typed);
    EXPECT_FALSE(line().ByteReady());
}

TEST_P(LineTest, EnterAsCrLfOrCrNulIsOneKey) {
    rig->CallerTypes(std::string("a\r\nb\r\0c\n\r", 10));
    EXPECT_EQ(DoorReceives(7), "a\rb\rc\n\r");
}

TEST_P(LineTest, OutputIsGatheredAndWrittenInLargePieces) {
    std::string arrived;
    const std::size_t total = 40000;  // more than the line gathers before it writes on its own
    std::thread caller([&] { arrived = rig->CallerReceives(total); });
    std::string expected;
    const long callsBefore = rig->WriteCalls();  // a telnet line has sent its offers on opening
    for (std::size_t i = 0; expected.size() < total; ++i) {
        std::string piece = "piece " + std::to_string(i) + "\r\n";
        piece.resize(std::min(piece.size(), total - expected.size()));
        line().Send(piece);
        expected += piece;
        if (i == 100) {
            EXPECT_EQ(rig->WriteCalls(), callsBefore);  // nothing written piece by piece
        }
    }
    line().Flush();
    caller.join();
    EXPECT_EQ(arrived, expected);
    EXPECT_LT(rig->WriteCalls() - callsBefore, 100);
}

TEST_P(LineTest, TheCallerHangingUpIsALostCarrier) {
    rig->CallerTypes("x");
    EXPECT_EQ(DoorReceives(1), "x");
    EXPECT_FALSE(line().CarrierLost());

    rig->CallerHangsUp();
    EXPECT_TRUE(CarrierLostSoon());
    EXPECT_EQ(line().WaitFd(), -1);  // nothing more will arrive
    // Output after the hang-up goes nowhere and keeps nobody waiting.
    line().Send("anyone there?");
    line().Drain();
    EXPECT_TRUE(line().CarrierLost());
    line().Close();
}

// A caller who types but never reads (or a stuck connection) fills the line's buffers.
const std::string kMoreThanAnyBuffer(4 << 20, 'x');

TEST_P(LineTest, OutputThatFindsNoWayOutForTheStallLimitIsAHangUp) {
    SetOutputStallLimitForTests(300);
    line().Send(kMoreThanAnyBuffer);
    line().Flush();
    EXPECT_TRUE(line().CarrierLost());
    line().Close();  // ends without waiting for the caller
}

TEST_P(LineTest, WhenTheProgramIsToldToEndAWriteThatCannotGoOnGivesUp) {
    RequestTermination(SIGHUP);
    line().Send(kMoreThanAnyBuffer);
    line().Flush();
    EXPECT_TRUE(line().CarrierLost());
    line().Drain();
    line().Close();
}

INSTANTIATE_TEST_SUITE_P(
    EveryBackEnd, LineTest,
    ::testing::Values(BackEnd{"Stdio", [] { return std::unique_ptr<LineRig>(new StdioRig); }},
                      BackEnd{"Serial", [] { return std::unique_ptr<LineRig>(new SerialRig); }},
                      BackEnd{"Telnet", [] { return std::unique_ptr<LineRig>(new TelnetRig); }},
                      BackEnd{"Connect", [] { return std::unique_ptr<LineRig>(new ConnectRig); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dh3
