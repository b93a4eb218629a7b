// What only a connection the door opens itself does: the connection is made on opening, a refused
// one and one that gets no answer are reported, and the wait for an answer is bounded.

#include "platform/connect_line.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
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

// A socket on 127.0.0.1 that listens but takes no connection, and whose queue one connection
// fills: the system then leaves every further attempt without an answer.
class SilentListener {
  public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(fd_, 0) != 0)
            return;
        port_ = ntohs(address.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        filled_ = ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentListener() {
        for (int fd : {filler_, fd_})
            if (fd >= 0) ::close(fd);
    }
    bool Ready() const { return filled_; }
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int filler_ = -1;
    int port_ = 0;
    bool filled_ = false;
};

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
    SilentListener silent;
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
