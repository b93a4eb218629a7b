#pragma once
// What every line back end keeps: the bytes received from the caller, and the output gathered to
// be written in large pieces.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/line.h"

namespace dh3 {

// Received bytes, read one at a time. Terminals and telnet send Enter as CR LF or CR NUL: the
// byte after a CR is dropped when it is an LF or a NUL, so that Enter is one key.
class ReceivedBytes {
  public:
    void Add(std::string_view bytes);
    bool Ready() const { return start_ < bytes_.size(); }
    bool Take(std::uint8_t& byte);
    void Clear();

  private:
    std::string bytes_;
    std::size_t start_ = 0;
    bool afterCarriageReturn_ = false;
};

// How a descriptor is read without waiting. A descriptor the BBS handed over may block: it is
// asked first whether anything is there, unless a wait has just found it readable. A socket is
// read with a flag that keeps the read alone from waiting.
enum class ReadKind { kAskFirst, kFoundReadable, kSocket };

// Takes in whatever has arrived on the descriptor without waiting for more, handing it to `take`
// in the pieces read. False once the input has ended: end of file, or an error such as EIO from a
// terminal that hung up or a connection reset by the peer.
bool ReadWhatArrived(int fd, const std::function<void(std::string_view)>& take,
                     ReadKind kind = ReadKind::kAskFirst);

// How long output may find no way out before the caller counts as gone: a caller who stops reading
// (or a stuck connection) must not hold the node for the rest of the time limit.
inline constexpr std::int64_t kOutputStallLimitMs = 60000;
// For tests: a shorter limit; 0 puts the usual one back.
void SetOutputStallLimitForTests(std::int64_t ms);

// Output for the caller, handed to the system in large writes.
class GatheredOutput {
  public:
    // Output is handed over once this much has gathered, or at every wait for input.
    static constexpr std::size_t kFlushThreshold = 16384;

    GatheredOutput() = default;
    ~GatheredOutput();
    GatheredOutput(const GatheredOutput&) = delete;
    GatheredOutput& operator=(const GatheredOutput&) = delete;

    void Add(std::string_view bytes) { pending_.append(bytes); }
    bool Empty() const { return pending_.empty(); }
    bool Full() const { return pending_.size() >= kFlushThreshold; }
    void Drop() { pending_.clear(); }
    // Writes everything gathered to the descriptor, waiting while it takes nothing (a socket is
    // written without blocking, a blocking pipe or terminal through a description of its own that
    // does not block; where there is none, a blocking write is interrupted once a second). Gives up
    // when the line fails (the caller is gone), when the program is told to end, when nothing has
    // gone out for the stall limit, or when `keepWaiting` says so; false then, and the rest is
    // dropped.
    bool WriteTo(int fd, const std::function<bool()>& keepWaiting = {});

    long WriteCalls() const { return writeCalls_; }
    long BytesWritten() const { return bytesWritten_; }

  private:
    struct DescriptorKind {
        int fd = -1;
        bool socket = false;
        bool blocking = false;
        // The same pipe or terminal opened once more for the door alone, without blocking; -1 when
        // there is none.
        int nonBlockingFd = -1;
    };
    void Know(int fd);

    DescriptorKind kind_;
    std::string pending_;
    long writeCalls_ = 0;
    long bytesWritten_ = 0;
};

// What the back ends on a descriptor share: the bytes received, which a back end takes in with its
// Receive, and the output gathered into large writes.
class BufferedLine : public Line {
  public:
    bool ByteReady() override;
    bool ReadByte(std::uint8_t& byte) override;
    void TakeArrivals() override { Receive(); }
    void InputReadable() override { foundReadable_ = true; }

    // How many write calls carried how many bytes (for measurements).
    long WriteCalls() const { return gathered_.WriteCalls(); }
    long BytesWritten() const { return gathered_.BytesWritten(); }

  protected:
    // Reads what has arrived without waiting.
    virtual void Receive() = 0;
    // Writes the gathered output to the descriptor; once that has failed (the caller is gone),
    // output is dropped.
    void FlushTo(int fd);
    // How the next look at the input reads a descriptor that may block; a look uses up what the
    // last wait found.
    ReadKind NextRead();
    // Looking at the line for a hang-up costs a system call, and the door asks before everything
    // it sends. Until output goes out nothing reaches the caller, so one look after each write is
    // enough; a wait for input sees a hang-up on its own.
    bool HangUpLookDue();

    ReceivedBytes received_;
    GatheredOutput gathered_;
    bool outputFailed_ = false;

  private:
    bool foundReadable_ = false;
    bool lookDue_ = true;
};

// Waits until a terminal has sent what was written to it, giving up as WriteTo does; false then.
// Other descriptors have nothing to wait for.
bool DrainTerminalOutput(int fd);

}  // namespace dh3
