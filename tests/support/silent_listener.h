#pragma once
// A socket planted at a path that listens but never takes a connection, its queue full: whoever
// connects there would wait for good. Made with the system's calls alone, so that a fault in the
// door's socket code cannot hide in the test.

#include <string>
#include <vector>

namespace dh3::testing {

class SilentListener {
  public:
    // Binds at the path, listens with the shortest queue and fills it with connections of its own.
    explicit SilentListener(const std::string& path);
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    // Whether the socket is listening and its queue is full.
    bool Ready() const { return ready_; }

  private:
    int listenFd_ = -1;
    std::vector<int> waiting_;  // the connections in the queue, never accepted
    bool ready_ = false;
};

}  // namespace dh3::testing
