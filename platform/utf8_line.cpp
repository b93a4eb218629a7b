#include "platform/utf8_line.h"

#include "platform/cp437.h"

namespace dh3 {
namespace {

// After ESC: intermediate bytes (blank to /) go on, a final byte (0 to ~) ends the sequence.
// Inside ESC [: parameters and intermediates (blank to ?) go on, a final byte (@ to ~) ends it.
bool Intermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool EscapeFinal(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x7E;
}
bool InsideSequence(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F;
}
bool SequenceFinal(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

void Utf8Line::Send(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char byte : bytes) Translate(byte, out);
    carrier_->Send(out);
}

void Utf8Line::Translate(std::uint8_t byte, std::string& out) {
    const bool sequenceGoesOn =
        (sent_ == Sent::kEscape && (byte == '[' || Intermediate(byte) || EscapeFinal(byte))) ||
        (sent_ == Sent::kSequence && (InsideSequence(byte) || SequenceFinal(byte)));
    if (sequenceGoesOn) {
        if (sent_ == Sent::kEscape && byte == '[') {
            sent_ = Sent::kSequence;
        } else if (sent_ == Sent::kEscape ? EscapeFinal(byte) : SequenceFinal(byte)) {
            sent_ = Sent::kText;
        }
        out += static_cast<char>(byte);
        return;
    }
    // Text, or a byte that breaks a sequence off and is text itself.
    sent_ = byte == 27 ? Sent::kEscape : Sent::kText;
    if (IsTerminalControl(byte) || (byte >= 0x20 && byte < 0x7F)) {
        out += static_cast<char>(byte);
    } else {
        AppendUtf8(out, Cp437ToUnicode(byte));
    }
}

void Utf8Line::TakeReceived() {
    std::uint8_t byte = 0;
    while (keys_.empty() && carrier_->ReadByte(byte)) {
        undecoded_ += static_cast<char>(byte);
        while (!undecoded_.empty()) {
            const Utf8Character character = Cp437FromUtf8Front(undecoded_);
            if (character.length == 0) break;
            if (character.byte) keys_ += static_cast<char>(*character.byte);
            undecoded_.erase(0, character.length);
        }
    }
}

bool Utf8Line::ByteReady() {
    TakeReceived();
    return !keys_.empty();
}

bool Utf8Line::ReadByte(std::uint8_t& byte) {
    if (!ByteReady()) return false;
    byte = static_cast<std::uint8_t>(keys_.front());
    keys_.erase(0, 1);
    return true;
}

}  // namespace dh3
