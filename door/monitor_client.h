#pragma once
// dh3 --monitor: the sysop's console for the visits the BBS runs. Run in the game directory from
// any terminal; `dh3 --monitor` lists the running visits, `dh3 --monitor <node>` attaches to one:
// its local screen with the status line is drawn here, and the keys typed here are the sysop's
// keys of that node (Up/Down, Alt-C, Alt-D, Alt-F, Alt-H, Alt-I, or typing for the caller).
// Ctrl-] leaves the visit running. The screen is drawn in UTF-8, or in code page 437 itself when
// the locale names another character set.

#include <cstdint>
#include <string>
#include <vector>

namespace dh3 {

// dh3 --monitor [node], given the arguments after --monitor; returns the program's exit code.
int RunMonitorCommand(const std::vector<std::string>& arguments);

// Prints node, caller and minutes left of every visit running in the current directory; returns
// the exit code.
int ListRunningVisits();
// Shows the visit of the node until Ctrl-], the visit's end or a signal; returns the exit code
// (1 when there is nothing to attach to).
int MonitorVisit(int node);

// The monitor's keys as the door gets them. Ctrl-] asks to leave. For terminals without an Alt
// key, ESC followed within a second by a letter or digit is Alt with it; ESC twice is one ESC, and
// an ESC that nothing follows goes out alone after the second.
class MonitorKeys {
  public:
    static constexpr int kAltWaitMs = 1000;
    static constexpr std::uint8_t kLeave = 0x1D;  // Ctrl-]

    // Takes one PC key code (an extended key is 0 and then its scan code); appends what the door
    // gets to `out`.
    void Take(std::uint8_t key, std::int64_t nowMs, std::string& out);
    // Lets a held ESC go once its second is over.
    void Tick(std::int64_t nowMs, std::string& out);
    // How long the held ESC may still wait, -1 when none is held.
    int WaitMs(std::int64_t nowMs) const;
    bool LeaveRequested() const { return leave_; }

  private:
    bool escapeHeld_ = false;
    std::int64_t escapeSince_ = 0;
    bool scanCodeNext_ = false;
    bool leave_ = false;
};

}  // namespace dh3
