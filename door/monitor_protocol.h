#pragma once
// What a visit and the sysop's monitor (dh3 --monitor) say to each other over the node's socket.
// Every message is a type byte, the payload's length (4 bytes, little-endian) and the payload. The
// monitor opens with kAttach or kQuery; the door answers kWelcome, kBusy or kVisitInfo. While
// attached the door sends what changed on its local screen and the monitor sends the sysop's keys
// as PC key codes (an ASCII byte, or 0 and a scan code).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace dh3 {

enum class MonitorMessage : char {
    kAttach = 'A',     // monitor: watch the visit and type for the sysop; payload: who is watching
    kQuery = 'Q',      // monitor: who plays here (for the list of visits)
    kKeys = 'K',       // monitor: the sysop's keys
    kShellDone = 'D',  // monitor: the shell the door asked for has ended
    kWelcome = 'W',    // door: attached
    kBusy = 'B',       // door: another monitor is attached; payload: who
    kVisitInfo = 'I',  // door: the answer to kQuery
    kScreen = 'S',     // door: what changed on the local screen
    kBeep = 'G',       // door: the local screen beeped
    kRunShell = 'X',   // door: run the sysop's shell on your terminal, say kShellDone after it
    kEnded = 'E',      // door: the visit is over; payload: why
};

// The socket of a node's visit, in the game directory.
std::string MonitorSocketName(int node);

std::string EncodeMessage(MonitorMessage type, std::string_view payload = {});

// Cuts a stream of bytes into messages.
class MessageReader {
  public:
    void Feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole message; false while none is complete, or for good once the stream is broken.
    bool Next(MonitorMessage& type, std::string& payload);
    // A length no message has: the stream is not this conversation.
    bool Broken() const { return broken_; }

  private:
    std::string buffer_;
    bool broken_ = false;
};

struct VisitInfo {
    int node = 0;
    std::string caller;
    int minutesLeft = 0;
    std::string watcher;  // empty when no monitor is attached
};
std::string EncodeVisitInfo(const VisitInfo& info);
std::optional<VisitInfo> DecodeVisitInfo(std::string_view payload);

// The screen as the monitor last got it.
struct ScreenCopy {
    int rows = 0;  // 0: the monitor has nothing yet
    std::vector<Cell> cells;
    int cursorColumn = 0, cursorRow = 0;
    bool cursorVisible = false;
};

// The payload of a kScreen message that brings the copy up to the screen (and the copy with it);
// nullopt when nothing changed. Only cells that differ are sent, in runs.
std::optional<std::string> ScreenUpdate(ScreenCopy& copy, const TextScreen& screen);
// Applies a kScreen payload to the monitor's screen; false when the payload is damaged.
bool ApplyScreenUpdate(std::string_view payload, TextScreen& screen);

}  // namespace dh3
