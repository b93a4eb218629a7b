/*
 * Decides whether a --connect target may be used. The text must parse as an address with a port,
 * and that address must be a loopback one or the same host as a configured entry. The verdict
 * carries either the address or a refusal message.
 */
#include "door/connect_permission.h"

namespace dh3 {
namespace {

bool Allowed(const TcpAddress& address, const std::vector<std::string>& allowedHosts) {
    if (address.IsLoopback()) return true;
    for (const std::string& host : allowedHosts) {
        const std::optional<TcpAddress> allowed = ParseTcpHost(host);
        // A configured entry that does not parse is passed over; it does not refuse the whole
        // list.
        if (allowed && allowed->SameHost(address)) return true;
    }
    return false;
}

}  // namespace

ConnectVerdict JudgeConnectTarget(std::string_view target, const std::vector<std::string>& allowedHosts,
                                  std::string_view configName) {
    const std::string named = "--connect " + std::string(target);
    const std::optional<TcpAddress> address = ParseTcpAddress(target);
    if (!address) {
        return {std::nullopt, named +
                                  " is no address and port such as 127.0.0.1:2323 or [::1]:2323 (names "
                                  "other than localhost are not looked up)"};
    }
    if (!Allowed(*address, allowedHosts)) {
        return {std::nullopt, named + " is not this computer's own address, and no CONNECTALLOW line of " +
                                  std::string(configName) + " allows it"};
    }
    // An empty refusal marks success.
    return {address, ""};
}

}  // namespace dh3
