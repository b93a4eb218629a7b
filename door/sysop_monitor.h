#pragma once
// The sysop's monitor of a remote visit: while the visit runs, the door listens at the node's
// socket in the game directory (DH3<node>.MON, mode 0600), and one monitor at a time (dh3 --monitor
// <node>, run by the door's user or root) sees the local screen with its status line and types as
// the sysop at the node's keyboard. The caller notices nothing unless the sysop acts. The door never
// waits for the monitor: what it cannot take at once it gets later as one newer picture.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "door/monitor_protocol.h"
#include "platform/local_console.h"
#include "platform/unix_socket.h"

namespace dh3 {

class SysopMonitor final : public ScreenMirror {
  public:
    // Listens at the node's socket; null with the reason in `problem` when it cannot.
    static std::unique_ptr<SysopMonitor> Offer(int node, std::string& problem);
    // Tells an attached monitor the visit is over, closes the socket and removes its file.
    ~SysopMonitor() override;
    SysopMonitor(const SysopMonitor&) = delete;
    SysopMonitor& operator=(const SysopMonitor&) = delete;

    // The descriptors a wait for input watches for the monitor.
    void AddWaitFds(std::vector<int>& fds) const;
    // Takes new connections and what the attached monitor sent; its keys go into the local keyboard
    // as the sysop's.
    void Serve();
    // After a wait that found the descriptors in `readable` readable: serves only those.
    void Serve(const std::vector<int>& readable);
    bool Attached() const { return watcherFd_ >= 0; }
    const std::string& Watcher() const { return watcher_; }

    void Present(const TextScreen& screen) override;
    void Beep() override;

    // Has the attached monitor run the sysop's shell on its own terminal and waits for its end (or
    // the monitor's). `duringWait` runs about once a second meanwhile and may end the visit.
    void RunShell(const std::function<void()>& duringWait);
    // Tells the attached monitor the visit is over and why.
    void End(std::string_view why);

  private:
    SysopMonitor(int listenFd, SocketFile file, int node);
    void AcceptWaiting();
    void Greet(int fd);
    void ReadFromWatcher();
    void Send(MonitorMessage type, std::string_view payload = {});
    void SendQueued();
    void Detach();

    int listenFd_;
    SocketFile file_;
    int node_;
    int watcherFd_ = -1;
    std::string watcher_;  // who is attached, as the monitor said, and since when
    MessageReader reader_;
    std::string queued_;  // bytes for the monitor that it has not taken yet
    ScreenCopy shown_;
    bool shellDone_ = false;
};

// Offers the monitor for a remote visit on the node; when the socket cannot be made, the visit
// goes on without and DH3.LOG says why.
void OfferSysopMonitor(int node);
// The end of the visit: the monitor is told, the socket removed.
void WithdrawSysopMonitor();
// The monitor of this visit when one is attached, else null.
SysopMonitor* AttachedSysopMonitor();

}  // namespace dh3
