#pragma once
// Where dh3 --connect may take the caller's line: to this computer's own addresses, and to the
// hosts a CONNECTALLOW line of the node configuration names. A door that connected wherever its
// command line said could be sent to talk to any machine the BBS's computer reaches.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tcp_address.h"

namespace dh3 {

struct ConnectVerdict {
    std::optional<TcpAddress> Address;  // where to connect, when the door may
    std::string Refusal;                // why it may not, for the sysop and DH3.LOG
};

// The HOST:PORT of --connect against the hosts the configuration `configName` allows.
ConnectVerdict JudgeConnectTarget(std::string_view target, const std::vector<std::string>& allowedHosts,
                                  std::string_view configName);

}  // namespace dh3
