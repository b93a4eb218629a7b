#pragma once
// The caller's side of a telnet connection, written for the tests without libtelnet, so that the
// door's telnet is checked against an independent reading of the protocol: it splits what the door
// sent into data and commands and flags every byte that is neither, and it encodes what the caller
// types and answers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dh3::testing {

inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kOptionBinary = 0;
inline constexpr std::uint8_t kOptionEcho = 1;
inline constexpr std::uint8_t kOptionSga = 3;
inline constexpr std::uint8_t kOptionNaws = 31;

struct TelnetNegotiation {
    std::uint8_t verb;  // kWill, kWont, kDo or kDont
    std::uint8_t option;
    bool operator==(const TelnetNegotiation&) const = default;
};

class TelnetPeer {
  public:
    // Takes bytes the door sent, in pieces as they arrive.
    void Receive(std::string_view bytes);

    std::string data;                             // what the door sent as data, IAC IAC as one 0xFF
    std::vector<TelnetNegotiation> negotiations;  // in the order sent
    std::vector<std::string> subnegotiations;     // option byte first, IAC IAC as one 0xFF
    std::string strays;                           // bytes after an IAC that make no command
    bool Negotiated(std::uint8_t verb, std::uint8_t option) const;

    // What the caller's terminal sends.
    static std::string Typed(std::string_view keys);  // every 0xFF doubled
    static std::string Negotiate(std::uint8_t verb, std::uint8_t option);
    static std::string WindowSize(int columns, int rows);

  private:
    enum class State { kData, kCommand, kOption, kSub, kSubCommand };
    State state_ = State::kData;
    std::uint8_t verb_ = 0;
    std::string sub_;
};

}  // namespace dh3::testing
