/*
 * Tests StdioLine over two pipes: the test writes the caller's keys into one and reads the door's
 * output from the other. The cases check that output is held until Flush and then goes out in one
 * write. They also check that end of input after the last keys, and a failed write, each count as
 * a lost carrier.
 */
#include "platform/stdio_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace dh3 {
namespace {

// A stdio line between two pipes: the test plays the BBS's side of each.
class StdioLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(toDoor), 0);
        ASSERT_EQ(::pipe(fromDoor), 0);
        line = std::make_unique<StdioLine>(toDoor[0], fromDoor[1]);
        ASSERT_TRUE(line->Open());
    }
    void TearDown() override {
        line.reset();
        // A case that closes an end sets it to -1 so it is not closed a second time here.
        for (int fd : {toDoor[0], toDoor[1], fromDoor[0], fromDoor[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    void CallerTypes(const std::string& bytes) {
        ASSERT_EQ(::write(toDoor[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
    std::string CallerReceives() {
        std::string got;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fromDoor[0], buffer, sizeof buffer)) > 0) {
            got.append(buffer, n);
            // A read shorter than the buffer ends the loop, so only what is already in the pipe is
            // taken and nothing more is awaited.
            if (n < (ssize_t)sizeof buffer) break;
        }
        return got;
    }
    std::string ReadAll() {
        std::string got;
        std::uint8_t byte;
        while (line->ReadByte(byte)) got += static_cast<char>(byte);
        return got;
    }

    int toDoor[2]{-1, -1};
    int fromDoor[2]{-1, -1};
    std::unique_ptr<StdioLine> line;
};

TEST_F(StdioLineTest, OutputIsGatheredUntilFlushed) {
    for (int i = 0; i < 100; ++i) line->Send("x");
    EXPECT_EQ(line->WriteCalls(), 0);
    line->Flush();
    EXPECT_EQ(line->WriteCalls(), 1);
    EXPECT_EQ(CallerReceives(), std::string(100, 'x'));
}

TEST_F(StdioLineTest, TheCallerIsGoneAtTheEndOfInputAfterTheLastKeys) {
    CallerTypes("q");
    ::close(toDoor[1]);
    // Marked -1 so TearDown skips it.
    toDoor[1] = -1;
    EXPECT_FALSE(line->CarrierLost());
    EXPECT_EQ(ReadAll(), "q");
    // The carrier is lost only once the reads have met end of input, not as soon as the write end
    // was closed.
    EXPECT_TRUE(line->CarrierLost());
    EXPECT_EQ(line->WaitFd(), -1);  // nothing more to wait for
}

TEST_F(StdioLineTest, AWriteErrorMeansTheCallerIsGone) {
    ::close(fromDoor[0]);
    fromDoor[0] = -1;
    ::signal(SIGPIPE, SIG_IGN);
    line->Send("hello");
    line->Flush();
    EXPECT_TRUE(line->CarrierLost());
}

}  // namespace
}  // namespace dh3
