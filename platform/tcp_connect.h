#pragma once
// Opening a TCP connection within a bounded time: the program waits no longer than the limit for
// the other side to answer, and a termination signal (a hang-up) ends the wait at once.

#include <string>

#include "platform/tcp_address.h"

namespace dh3 {

inline constexpr int kConnectLimitMs = 5000;

// A connected socket (non-blocking, closed on exec, small writes not held back); -1 when there is
// none, with the reason in `problem`: the system's words for a refused or unreachable address, no
// answer within the limit, or the signal that ended the wait.
int ConnectTcp(const TcpAddress& address, int limitMs, std::string& problem);

}  // namespace dh3
