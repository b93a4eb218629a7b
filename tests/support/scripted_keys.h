#pragma once
// The sysop's keyboard in tests: PC key codes that arrive at given times of the fake clock.

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/local_keyboard.h"

namespace dh3::testing {

class ScriptedKeys final : public KeySource {
  public:
    void Poll(std::string& keys) override;
    bool AtEnd() const override { return closeWhenEmpty && incoming_.empty(); }

    void TypeAt(std::int64_t atMs, std::string_view keys);
    bool closeWhenEmpty = false;

  private:
    struct Arrival {
        std::int64_t atMs;
        char key;
    };
    std::deque<Arrival> incoming_;
};

}  // namespace dh3::testing
