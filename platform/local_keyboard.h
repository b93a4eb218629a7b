#pragma once
// The sysop's keyboard: a queue of PC key codes (an ASCII byte, or 0 followed by a scan code)
// filled from a key source, with push-back for keys that the program types itself.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace dh3 {

class KeySource {
  public:
    virtual ~KeySource() = default;
    // Appends the keys that have arrived, without waiting for more.
    virtual void Poll(std::string& keys) = 0;
    // A descriptor to wait on for the next key, or -1.
    virtual int WaitFd() const { return -1; }
    // No key will ever come again (the input was closed).
    virtual bool AtEnd() const { return false; }
};

// Keys from a terminal or any byte stream: the process's standard input in a local visit.
class TerminalKeySource final : public KeySource {
  public:
    explicit TerminalKeySource(int fd) : fd_(fd) {}
    void Poll(std::string& keys) override;
    int WaitFd() const override { return atEnd_ ? -1 : fd_; }
    bool AtEnd() const override { return atEnd_; }

  private:
    int fd_;
    bool atEnd_ = false;
    KeyDecoder decoder_;
};

class LocalKeyboard {
  public:
    bool KeyPressed();
    // The next key code; 0 when none is waiting (the caller tests KeyPressed first).
    std::uint8_t ReadKey();
    // Puts keys at the end of the queue as if typed.
    void PushKeys(std::string_view keys);
    void Clear();

    void SetSource(std::unique_ptr<KeySource> source) { source_ = std::move(source); }
    bool HasSource() const { return source_ != nullptr; }
    int WaitFd() const { return source_ ? source_->WaitFd() : -1; }
    bool AtEnd() const { return queue_.empty() && source_ && source_->AtEnd(); }

  private:
    void Poll();

    std::deque<std::uint8_t> queue_;
    std::unique_ptr<KeySource> source_;
};

}  // namespace dh3
