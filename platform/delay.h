#pragma once
// Pauses. Every pause first hands the gathered output to the caller and the sysop,
// and DH3_FAST=1 makes pauses return at once.

#include <functional>
#include <vector>

namespace dh3 {

void Delay(int ms);

// What may cut a pause short: `over` is asked when the pause begins, whenever one of the
// descriptors `watched` gives wakes it, and at least once a second; when it says yes (the caller
// is gone) the pause ends at once. The door watches the caller's line with it.
void SetPauseWatch(std::function<std::vector<int>()> watched, std::function<bool()> over);

// True when DH3_FAST=1 is set (read once) or a test asked for it.
bool FastMode();
void SetFastMode(bool fast);

// Runs before every pause and every wait for input: the door flushes the line and redraws the
// local screen there.
void SetBeforeWaitHook(std::function<void()> hook);
void RunBeforeWaitHook();

}  // namespace dh3
