#pragma once
// A caller's line for tests: records every byte sent and hands out scripted bytes, optionally only
// after the clock reaches a given time.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/line.h"

namespace dh3::testing {

class ScriptedLine final : public Line {
  public:
    bool Open() override { return opened = openResult; }
    void Close() override { closed = true; }
    void Send(std::string_view bytes) override { sent.append(bytes); }
    void Flush() override { ++flushes; }
    void Drain() override {}
    void Purge() override { ++purges; }
    bool ReadByte(std::uint8_t& byte) override;
    bool ByteReady() override;
    void TakeArrivals() override {}
    bool CarrierLost() override { return carrierLost; }
    void SetBaud(int rate) override { baud = rate; }
    int WaitFd() const override { return -1; }

    // Bytes the caller types, arriving at once.
    void Type(std::string_view bytes);
    // Bytes that arrive when the fake clock's monotonic time reaches atMs.
    void TypeAt(std::int64_t atMs, std::string_view bytes);
    // Everything sent so far, then forgets it.
    std::string TakeSent();

    std::string sent;
    bool carrierLost = false;
    bool openResult = true;
    bool opened = false;
    bool closed = false;
    int baud = -1;
    int flushes = 0;
    int purges = 0;

  private:
    struct Arrival {
        std::int64_t atMs;
        std::uint8_t byte;
    };
    std::deque<Arrival> incoming_;
};

}  // namespace dh3::testing
