/*
 * Parses the door's output byte by byte through a state machine whose state survives between
 * Receive calls, so a command split across two pieces is still read whole. Plain bytes go to data;
 * IAC followed by a verb records a negotiation; IAC SB collects a subnegotiation up to IAC and one
 * more byte; any other byte after IAC goes to strays. The static helpers build what the caller
 * sends, doubling every 0xFF so that it reaches the door as data.
 */
#include "tests/support/telnet_peer.h"

#include <algorithm>

namespace dh3::testing {

void TelnetPeer::Receive(std::string_view bytes) {
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        switch (state_) {
            case State::kData:
                if (byte == kIac) {
                    state_ = State::kCommand;
                } else {
                    data += c;
                }
                break;
            case State::kCommand:
                if (byte == kIac) {
                    data += c;
                    state_ = State::kData;
                } else if (byte >= kWill) {
                    verb_ = byte;
                    state_ = State::kOption;
                } else if (byte == kSb) {
                    sub_.clear();
                    state_ = State::kSub;
                } else {
                    // Both the IAC and the byte after it go to strays; for example, IAC 0xF1 adds
                    // 0xFF 0xF1.
                    strays += static_cast<char>(kIac);
                    strays += c;
                    state_ = State::kData;
                }
                break;
            case State::kOption:
                // Whatever byte follows the verb is taken as the option, without any check.
                negotiations.push_back({verb_, byte});
                state_ = State::kData;
                break;
            case State::kSub:
                if (byte == kIac) {
                    state_ = State::kSubCommand;
                } else {
                    sub_ += c;
                }
                break;
            case State::kSubCommand:
                // IAC IAC inside a subnegotiation is one 0xFF of its payload.
                if (byte == kIac) {
                    sub_ += c;
                    state_ = State::kSub;
                } else {
                    // The subnegotiation is recorded even when the closing byte is not SE; only
                    // that byte goes to strays, not the IAC before it.
                    if (byte != kSe) strays += c;
                    subnegotiations.push_back(sub_);
                    state_ = State::kData;
                }
                break;
        }
    }
}

bool TelnetPeer::Negotiated(std::uint8_t verb, std::uint8_t option) const {
    return std::find(negotiations.begin(), negotiations.end(), TelnetNegotiation{verb, option}) !=
           negotiations.end();
}

std::string TelnetPeer::Typed(std::string_view keys) {
    std::string encoded;
    for (char c : keys) {
        encoded += c;
        if (static_cast<std::uint8_t>(c) == kIac) encoded += c;
    }
    return encoded;
}

std::string TelnetPeer::Negotiate(std::uint8_t verb, std::uint8_t option) {
    return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

std::string TelnetPeer::WindowSize(int columns, int rows) {
    // Each value is sent high byte first, so 80 columns by 24 rows give 00 50 00 18; Typed then
    // doubles any 0xFF byte, as in 255 columns.
    const std::string size = {static_cast<char>(columns >> 8), static_cast<char>(columns & 0xff),
                              static_cast<char>(rows >> 8), static_cast<char>(rows & 0xff)};
    return std::string{static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(kOptionNaws)} +
           Typed(size) + std::string{static_cast<char>(kIac), static_cast<char>(kSe)};
}

}  // namespace dh3::testing
