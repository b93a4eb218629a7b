#pragma once
// Explicit little-endian field codecs for the fixed-layout records of the data files, and the
// length-prefixed strings they hold.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dh3 {

// A string field of at most Capacity characters: a length byte and Capacity bytes, as stored. A
// field read from a file keeps every byte, also those after its text, so a record read and written
// back is the same; assigning a text zeroes the bytes after it, so nothing of an older text is left.
template <std::size_t Capacity>
class ShortString {
  public:
    static constexpr std::size_t kWidth = Capacity + 1;

    ShortString() { bytes_.fill(0); }
    ShortString(std::string_view text) : ShortString() { Assign(text); }  // NOLINT: plain assignment

    ShortString& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    void Assign(std::string_view text) {
        std::size_t length = std::min(text.size(), Capacity);
        bytes_.fill(0);
        bytes_[0] = static_cast<std::uint8_t>(length);
        std::memcpy(bytes_.data() + 1, text.data(), length);
    }

    // The text; a stored length beyond the capacity is taken as the capacity.
    std::string Text() const {
        std::size_t length = std::min<std::size_t>(bytes_[0], Capacity);
        return std::string(reinterpret_cast<const char*>(bytes_.data() + 1), length);
    }
    operator std::string() const { return Text(); }  // NOLINT: read like a string
    std::size_t Length() const { return std::min<std::size_t>(bytes_[0], Capacity); }
    bool Empty() const { return Length() == 0; }

    void Decode(const std::uint8_t* in) { std::memcpy(bytes_.data(), in, kWidth); }
    void Encode(std::uint8_t* out) const { std::memcpy(out, bytes_.data(), kWidth); }

    bool operator==(const ShortString&) const = default;

  private:
    std::array<std::uint8_t, kWidth> bytes_;
};

inline std::int16_t ReadInt16(const std::uint8_t* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
inline std::int32_t ReadInt32(const std::uint8_t* in) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
        (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24));
}
inline void WriteInt16(std::uint8_t* out, std::int16_t value) {
    auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
}
inline void WriteInt32(std::uint8_t* out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace dh3
