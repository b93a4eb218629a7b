#pragma once
// The caller's line as a stdio door: the BBS connects the caller to the process's standard input
// and output. A terminal there is put into raw mode. The caller is gone when input ends, the line
// reports an error, or the BBS sends SIGHUP (the door's carrier check looks at that signal).

#include "platform/line.h"
#include "platform/line_buffers.h"

namespace dh3 {

class StdioLine final : public BufferedLine {
  public:
    StdioLine(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {}
    ~StdioLine() override;

    bool Open() override;
    void Close() override;
    void Send(std::string_view bytes) override;
    void Flush() override;
    void Drain() override;
    void Purge() override;
    bool CarrierLost() override;
    void SetBaud(int) override {}  // the connection's speed is the BBS's business
    int WaitFd() const override { return inputEnded_ ? -1 : inputFd_; }

  private:
    void Receive() override;

    int inputFd_;
    int outputFd_;
    bool opened_ = false;
    bool rawMode_ = false;
    bool inputEnded_ = false;
};

}  // namespace dh3
