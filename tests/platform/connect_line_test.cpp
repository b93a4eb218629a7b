// What only a connection the door opens itself does: the connection is made on opening, a refused
// one and one that gets no answer are reported, and the wait for an answer is bounded.

#include "platform/connect_line.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/loopback_listener.h"
#include "tests/support/pseudo_terminal.h"

namespace dh3 {
namespace {

TcpAddress Loopback(int port) {
    return ParseTcpAddress("127.0.0.1:" + std::to_string(port)).value();
}

TEST(ConnectLineTest, OpeningMakesTheConnection) {
    testing::LoopbackListener bbs;
    ASSERT_GE(bbs.Fd(), 0);
    ConnectLine line(Loopback(bbs.Port()));
    EXPECT_EQ(line.WaitFd(), -1);  // nothing to wait on before the connection
    ASSERT_TRUE(line.Open()) << line.OpenProblem();
    const int accepted = bbs.Accept(testing::kPatienceMs);
    ASSERT_GE(accepted, 0);
    EXPECT_GE(line.WaitFd(), 0);
    EXPECT_FALSE(line.CarrierLost());
    line.Close();  // the BBS sees the door end
    pollfd ended{accepted, POLLIN, 0};
    ASSERT_EQ(::poll(&ended, 1, testing::kPatienceMs), 1);
    char byte;
    EXPECT_EQ(::read(accepted, &byte, 1), 0);
    ::close(accepted);
}

TEST(ConnectLineTest, NothingListeningIsARefusedConnection) {
    const int port = testing::UnusedLoopbackPort();
    ASSERT_NE(port, 0);
    ConnectLine line(Loopback(port));
    EXPECT_FALSE(line.Open());
    EXPECT_EQ(line.OpenProblem(), "Connection refused");
    EXPECT_FALSE(line.CarrierLost());
    line.Send("nobody hears this");
    line.Flush();
    line.Close();
}

TEST(ConnectLineTest, AnAddressThatDoesNotAnswerIsGivenUpAfterTheLimit) {
    testing::SilentLoopbackListener silent;
    ASSERT_TRUE(silent.Ready());
    const auto start = std::chrono::steady_clock::now();
    ConnectLine line(Loopback(silent.Port()), 300);
    EXPECT_FALSE(line.Open());
    EXPECT_EQ(line.OpenProblem(), "no answer within 300 ms");
    // A generous bound: the point is that the wait ends, not how fast.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace dh3
