#pragma once
// The caller's line to a terminal that takes UTF-8, over the line that carries the bytes. What the
// door sends in code page 437 goes out in UTF-8, every character as its glyph (the box, block and
// shade characters, and the glyphs of bytes 1-31 and 127 too); control sequences (ESC [ ... and
// the other ESC sequences) and the bytes a terminal acts on (NUL, BEL, BS, TAB, LF, FF, CR) go out
// as they are, a sequence split between two sends included. What the caller types in UTF-8 comes
// in as the code page's characters: a character the code page lacks is no key at all, and bytes
// that are no UTF-8 are taken as they are.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/line.h"

namespace dh3 {

class Utf8Line final : public Line {
  public:
    explicit Utf8Line(std::unique_ptr<Line> carrier) : carrier_(std::move(carrier)) {}

    bool Open() override { return carrier_->Open(); }
    void Close() override { carrier_->Close(); }
    void Send(std::string_view bytes) override;
    void Flush() override { carrier_->Flush(); }
    void Drain() override { carrier_->Drain(); }
    void Purge() override { carrier_->Purge(); }
    bool ReadByte(std::uint8_t& byte) override;
    bool ByteReady() override;
    void TakeArrivals() override { carrier_->TakeArrivals(); }
    bool CarrierLost() override { return carrier_->CarrierLost(); }
    void SetBaud(int rate) override { carrier_->SetBaud(rate); }
    int WaitFd() const override { return carrier_->WaitFd(); }
    void InputReadable() override { carrier_->InputReadable(); }

  private:
    // Where the bytes sent so far stand: in text, after an ESC, or inside ESC [ ... .
    enum class Sent { kText, kEscape, kSequence };

    void Translate(std::uint8_t byte, std::string& out);
    // Decodes received bytes until a key is ready or nothing more has come.
    void TakeReceived();

    std::unique_ptr<Line> carrier_;
    Sent sent_ = Sent::kText;
    std::string undecoded_;  // the start of a character whose rest has yet to come
    std::string keys_;       // keys decoded and not yet read
};

}  // namespace dh3
