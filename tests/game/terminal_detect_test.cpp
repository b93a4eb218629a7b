#include "game/terminal_detect.h"

#include <gtest/gtest.h>

#include "tests/game/game_test.h"

namespace dh3 {
namespace {

using DetectTerminalTest = testing::GameTest;

TEST_F(DetectTerminalTest, TheCompanionTerminalAnswers17) {
    line->TypeAt(100, "\x11");
    EXPECT_TRUE(DetectTerminal());
    EXPECT_EQ(line->TakeSent(), "\x10\x10");
}

TEST_F(DetectTerminalTest, AnyOtherAnswerOrSilenceIsNo) {
    line->Type("x");
    EXPECT_FALSE(DetectTerminal());
    EXPECT_FALSE(line->ByteReady());  // the one answer byte is taken
    EXPECT_EQ(line->TakeSent(), "\x10");
    std::int64_t before = clock.MonotonicMs();
    EXPECT_FALSE(DetectTerminal());
    EXPECT_LE(clock.MonotonicMs() - before, 600);  // a bounded wait, not forever
}

}  // namespace
}  // namespace dh3
