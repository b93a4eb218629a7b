#pragma once
// The caller's line: the connection over which the door talks to the caller. Back ends: the
// process's standard input and output (a stdio door), a serial device, a telnet socket the BBS
// hands over, a TCP connection the door opens to the BBS, and a scripted line in tests.
// Output is gathered and handed over in large pieces by Flush.

#include <cstdint>
#include <string_view>

namespace dh3 {

class Line {
  public:
    virtual ~Line() = default;
    // Takes the line over; false when it cannot be used.
    virtual bool Open() = 0;
    // Hands the line back.
    virtual void Close() = 0;
    // Queues bytes for the caller.
    virtual void Send(std::string_view bytes) = 0;
    // Hands the queued bytes to the system.
    virtual void Flush() = 0;
    // Waits until everything queued has gone out.
    virtual void Drain() = 0;
    // Throws away what has not gone out yet.
    virtual void Purge() = 0;
    // Takes one received byte when there is one.
    virtual bool ReadByte(std::uint8_t& byte) = 0;
    virtual bool ByteReady() = 0;
    // Takes in what has arrived, without waiting, so that a wait on WaitFd sleeps until more comes.
    virtual void TakeArrivals() = 0;
    virtual bool CarrierLost() = 0;
    virtual void SetBaud(int rate) = 0;
    // A descriptor to wait on for received bytes, or -1.
    virtual int WaitFd() const = 0;
    // A wait has found WaitFd readable (input or a hang-up): the next look reads at once, without
    // asking first whether anything is there.
    virtual void InputReadable() {}
};

}  // namespace dh3
