#pragma once
// The caller's line on a TCP connection that the door opens itself: the BBS listens for the door,
// speaks telnet with the caller itself and passes the caller's bytes through unchanged, so the
// door sends and receives plain bytes. Opening the line makes the connection, waiting at most the
// limit (a hang-up signal ends the wait at once). The caller is gone when the BBS closes the
// connection, resets it, or the socket fails.

#include <string>

#include "platform/line.h"
#include "platform/line_buffers.h"
#include "platform/tcp_address.h"
#include "platform/tcp_connect.h"

namespace dh3 {

class ConnectLine final : public BufferedLine {
  public:
    explicit ConnectLine(const TcpAddress& address, int connectLimitMs = kConnectLimitMs)
        : address_(address), connectLimitMs_(connectLimitMs) {}
    ~ConnectLine() override;
    ConnectLine(const ConnectLine&) = delete;
    ConnectLine& operator=(const ConnectLine&) = delete;

    // False when the connection could not be made; OpenProblem says why.
    bool Open() override;
    // Sends what is gathered and closes the connection: the BBS sees the door end.
    void Close() override;
    void Send(std::string_view bytes) override;
    void Flush() override;
    void Drain() override { Flush(); }  // a socket has nothing more to wait for
    void Purge() override { gathered_.Drop(); }
    bool CarrierLost() override;
    void SetBaud(int) override {}  // a socket has no speed to set
    int WaitFd() const override { return fd_ >= 0 && !inputEnded_ ? fd_ : -1; }

    const std::string& OpenProblem() const { return openProblem_; }

  private:
    void Receive() override;

    TcpAddress address_;
    int connectLimitMs_;
    int fd_ = -1;
    bool inputEnded_ = false;
    std::string openProblem_;
};

}  // namespace dh3
