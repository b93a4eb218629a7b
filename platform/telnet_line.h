#pragma once
// The caller's line on a telnet socket that the BBS hands the door by its descriptor (DOOR32.SYS,
// comm type 2). The door speaks telnet on it through libtelnet: it offers to echo and to suppress
// go-ahead, asks for binary both ways and for the caller's window size; a 0xFF in the output goes
// out doubled, and what the caller's terminal negotiates never reaches the game as keys. The
// caller is gone when the peer closes the connection, resets it, or the socket fails.

#include <cstdint>

#include "platform/line.h"
#include "platform/line_buffers.h"

struct telnet_t;
union telnet_event_t;

namespace dh3 {

class TelnetLine final : public BufferedLine {
  public:
    // The socket stays the BBS's: the door neither closes it nor changes its settings.
    explicit TelnetLine(int socketFd) : fd_(socketFd) {}
    ~TelnetLine() override;
    TelnetLine(const TelnetLine&) = delete;
    TelnetLine& operator=(const TelnetLine&) = delete;

    // False when the descriptor is no connected stream socket.
    bool Open() override;
    void Close() override;
    void Send(std::string_view bytes) override;
    void Flush() override;
    void Drain() override { Flush(); }  // a socket has nothing more to wait for
    void Purge() override { gathered_.Drop(); }
    bool CarrierLost() override;
    void SetBaud(int) override {}  // a socket has no speed to set
    int WaitFd() const override { return telnet_ != nullptr && !inputEnded_ ? fd_ : -1; }

    // The caller's window as the terminal last reported it; false until it has.
    bool WindowSize(int& columns, int& rows) const;

  private:
    static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void Receive() override;

    int fd_;
    telnet_t* telnet_ = nullptr;
    bool inputEnded_ = false;
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace dh3
