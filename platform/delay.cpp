#include "platform/delay.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/clock.h"

namespace dh3 {
namespace {
std::optional<bool> fastMode;
std::function<void()> beforeWaitHook;
}  // namespace

bool FastMode() {
    if (!fastMode) {
        const char* value = std::getenv("DH3_FAST");
        fastMode = value != nullptr && std::strcmp(value, "1") == 0;
    }
    return *fastMode;
}

void SetFastMode(bool fast) {
    fastMode = fast;
}

void SetBeforeWaitHook(std::function<void()> hook) {
    beforeWaitHook = std::move(hook);
}

void RunBeforeWaitHook() {
    if (beforeWaitHook) beforeWaitHook();
}

void Delay(int ms) {
    RunBeforeWaitHook();
    if (FastMode() || ms <= 0) return;
    CurrentClock().Sleep(ms);
}

}  // namespace dh3
