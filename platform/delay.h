#pragma once
// Pauses. Every pause first hands the gathered output to the caller and the sysop,
// and DH3_FAST=1 makes pauses return at once.

#include <functional>

namespace dh3 {

void Delay(int ms);

// True when DH3_FAST=1 is set (read once) or a test asked for it.
bool FastMode();
void SetFastMode(bool fast);

// Runs before every pause and every wait for input: the door flushes the line and redraws the
// local screen there.
void SetBeforeWaitHook(std::function<void()> hook);
void RunBeforeWaitHook();

}  // namespace dh3
