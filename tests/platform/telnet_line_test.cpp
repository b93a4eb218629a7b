// What the telnet line says to the caller's terminal, and what of the terminal's talk reaches the
// game: nothing but the keys.

#include "platform/telnet_line.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/support/pseudo_terminal.h"
#include "tests/support/telnet_peer.h"

namespace dh3 {
namespace {

using namespace dh3::testing;

// The line sits on one end of a UNIX socketpair and the test plays the terminal on the other. What
// the terminal reads is fed to a TelnetPeer, which keeps negotiations, data and stray bytes apart.
class TelnetLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
        line = std::make_unique<TelnetLine>(sockets[0]);
        ASSERT_TRUE(line->Open());
    }
    void TearDown() override {
        line.reset();
        ::close(sockets[0]);
        ::close(sockets[1]);
    }

    void TerminalSends(const std::string& bytes) {
        ASSERT_EQ(::write(sockets[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads what the door has sent so far into the peer.
    void TerminalReads() {
        // Flushed first so that anything the line still holds reaches the socket.
        line->Flush();
        for (;;) {
            pollfd ready{sockets[1], POLLIN, 0};
            // Stops once the socket stays quiet for 100 ms, or when poll fails.
            if (::poll(&ready, 1, 100) <= 0) return;
            char buffer[4096];
            ssize_t got = ::read(sockets[1], buffer, sizeof buffer);
            if (got <= 0) return;
            terminal.Receive(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }
    // The keys the game gets, waiting until `count` have come or nothing more arrives.
    std::string GameReceives(std::size_t count) {
        std::string keys;
        while (keys.size() < count) {
            std::uint8_t key;
            if (line->ReadByte(key)) {
                keys += static_cast<char>(key);
                continue;
            }
            // With no key ready, waits on the line's descriptor up to kPatienceMs; a timeout or
            // error returns fewer than `count` keys.
            pollfd ready{line->WaitFd(), POLLIN, 0};
            if (::poll(&ready, 1, kPatienceMs) <= 0) break;
        }
        return keys;
    }

    int sockets[2]{-1, -1};
    std::unique_ptr<TelnetLine> line;
    TelnetPeer terminal;
};

TEST_F(TelnetLineTest, OnOpeningTheDoorOffersEchoGoAheadSuppressionBinaryAndAsksForTheWindowSize) {
    TerminalReads();
    EXPECT_TRUE(terminal.Negotiated(kWill, kOptionEcho));
    EXPECT_TRUE(terminal.Negotiated(kWill, kOptionSga));
    EXPECT_TRUE(terminal.Negotiated(kWill, kOptionBinary));
    EXPECT_TRUE(terminal.Negotiated(kDo, kOptionBinary));
    EXPECT_TRUE(terminal.Negotiated(kDo, kOptionNaws));
    EXPECT_EQ(terminal.data, "");
    EXPECT_EQ(terminal.strays, "");
}

TEST_F(TelnetLineTest, TheTerminalsAnswersNeverReachTheGameAndItsWindowSizeIsKept) {
    TerminalReads();
    // Counted so a later check can show the door answered nothing more.
    const std::size_t offers = terminal.negotiations.size();
    int columns = 0;
    int rows = 0;
    // No window size is known before the terminal reports one.
    EXPECT_FALSE(line->WindowSize(columns, rows));

    // A terminal agrees, reports a window 255 columns wide (0xFF, doubled inside the report), and
    // sends a no-operation between two keys.
    TerminalSends(TelnetPeer::Negotiate(kDo, kOptionEcho) + TelnetPeer::Negotiate(kDo, kOptionSga) +
                  TelnetPeer::Negotiate(kDo, kOptionBinary) + TelnetPeer::Negotiate(kWill, kOptionBinary) +
                  "k" + TelnetPeer::Negotiate(kWill, kOptionNaws) + TelnetPeer::WindowSize(255, 50) +
                  "\xff\xf1" + std::string("\r\0", 2));
    // The answers, the window report, the IAC NOP and the NUL after CR are all kept from the game,
    // so only k and CR arrive and nothing further is pending.
    EXPECT_EQ(GameReceives(2), "k\r");
    EXPECT_FALSE(line->ByteReady());
    ASSERT_TRUE(line->WindowSize(columns, rows));
    EXPECT_EQ(columns, 255);
    EXPECT_EQ(rows, 50);

    // Agreement needs no answer: the door says nothing more.
    TerminalReads();
    // Negotiations seen stay at the count taken after the offers.
    EXPECT_EQ(terminal.negotiations.size(), offers);

    // The window changes size.
    TerminalSends(TelnetPeer::WindowSize(80, 24));
    // No key follows the report, so the test waits for the descriptor itself and has TakeArrivals
    // process what came.
    pollfd ready{line->WaitFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, kPatienceMs), 1);
    line->TakeArrivals();
    ASSERT_TRUE(line->WindowSize(columns, rows));
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(rows, 24);
}

TEST_F(TelnetLineTest, OptionsTheDoorDoesNotKnowAreRefused) {
    const std::uint8_t kTerminalType = 24;
    TerminalSends(TelnetPeer::Negotiate(kWill, kTerminalType) + TelnetPeer::Negotiate(kDo, kTerminalType) +
                  "x");
    EXPECT_EQ(GameReceives(1), "x");
    TerminalReads();
    // A WILL for an unknown option is answered DONT, and a DO is answered WONT.
    EXPECT_TRUE(terminal.Negotiated(kDont, kTerminalType));
    EXPECT_TRUE(terminal.Negotiated(kWont, kTerminalType));
    EXPECT_EQ(terminal.strays, "");
}

// A TCP connection over the loopback that the caller's side resets instead of closing.
TEST(TelnetLineReset, AConnectionResetByTheCallerIsAHangUp) {
    // The address's port is left 0, so bind gets a port from the system and getsockname reads it
    // back for connect.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int caller = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int door = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(door, 0);

    TelnetLine line(door);
    ASSERT_TRUE(line.Open());
    EXPECT_FALSE(line.CarrierLost());
    const linger reset{1, 0};  // closing with a zero linger sends a reset
    ::setsockopt(caller, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(caller);
    pollfd ready{line.WaitFd(), POLLIN, 0};
    // The reset makes the door's descriptor readable.
    ASSERT_EQ(::poll(&ready, 1, kPatienceMs), 1);
    line.TakeArrivals();
    // After TakeArrivals has seen the reset the carrier is lost, and WaitFd gives -1 as there is
    // nothing left to wait on.
    EXPECT_TRUE(line.CarrierLost());
    EXPECT_EQ(line.WaitFd(), -1);
    line.Close();
    ::close(door);
    ::close(listener);
}

TEST(TelnetLineOpen, ADescriptorThatIsNoCallersConnectionDoesNotOpen) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int unconnected = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const int datagrams = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    // A pipe's read end, -1, 999, an unconnected stream socket and a datagram socket: none opens,
    // and a failed Open leaves no descriptor to wait on and no lost carrier.
    for (int fd : {fds[0], -1, 999, unconnected, datagrams}) {
        SCOPED_TRACE(fd);
        TelnetLine line(fd);
        EXPECT_FALSE(line.Open());
        EXPECT_EQ(line.WaitFd(), -1);
        EXPECT_FALSE(line.CarrierLost());
    }
    // -1 and 999 were never opened, so only the descriptors made here are closed.
    for (int fd : {fds[0], fds[1], unconnected, datagrams}) ::close(fd);
}

}  // namespace
}  // namespace dh3
