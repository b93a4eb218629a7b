// The key decoder: terminal bytes as they arrive, in pieces, now and then with a pause long enough
// to count as the end of a sequence. Each piece is a length byte, a byte that says whether the
// pause follows, and the piece's bytes. Whatever came before it, every CR the caller sends is an
// Enter the game gets.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    KeyDecoder decoder;
    std::string keys;
    std::size_t carriageReturns = 0;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 2);
        const bool pause = (data[at + 1] & 1) != 0;
        at += 2;
        const std::string_view piece(reinterpret_cast<const char*>(data + at), length);
        carriageReturns += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\r'));
        decoder.Feed(piece, keys);
        at += length;
        if (pause) decoder.Timeout(keys);
    }
    decoder.Timeout(keys);
    if (decoder.Pending()) __builtin_trap();  // after the pause nothing may wait
    // Enter is 13, which no scan code is, so the keys hold at least one 13 for every CR.
    const auto enters = static_cast<std::size_t>(std::count(keys.begin(), keys.end(), '\r'));
    if (enters < carriageReturns) __builtin_trap();
    return 0;
}
