#pragma once
// A TCP socket listening on 127.0.0.1 at a port the system picks, as a BBS waits for a door that
// connects to it; and a port there where nothing listens.

#include <string>

namespace dh3::testing {

class LoopbackListener {
  public:
    // Listens at once; Fd() is -1 when that failed.
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Fd() const { return fd_; }
    int Port() const { return port_; }
    // "127.0.0.1:<port>", as --connect takes it.
    std::string Target() const;
    // The connection that has come (non-blocking, closed on exec), waiting for it at most `waitMs`;
    // -1 when none came.
    int Accept(int waitMs) const;
    // Stops listening: a connection to the port is refused from now on.
    void Close();

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A socket on 127.0.0.1 that listens but takes no connection, and whose queue one connection of
// its own fills: the system leaves every further attempt to connect there without an answer.
class SilentLoopbackListener {
  public:
    SilentLoopbackListener();
    ~SilentLoopbackListener();
    SilentLoopbackListener(const SilentLoopbackListener&) = delete;
    SilentLoopbackListener& operator=(const SilentLoopbackListener&) = delete;

    // Whether the queue is full, so that nothing answers at the port.
    bool Ready() const { return filled_; }
    int Port() const { return port_; }
    std::string Target() const;

  private:
    int fd_ = -1;
    int filler_ = -1;
    int port_ = 0;
    bool filled_ = false;
};

// A port on 127.0.0.1 where nothing listens: bound a moment and given back.
int UnusedLoopbackPort();

}  // namespace dh3::testing
