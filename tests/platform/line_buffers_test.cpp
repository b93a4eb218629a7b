#include "platform/line_buffers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace dh3 {
namespace {

// A connection the test writes into at one end while the line reads the other.
struct ReadCase {
    const char* name;
    ReadKind kind;
    bool socket;
};

class ReadWhatArrivedTest : public ::testing::TestWithParam<ReadCase> {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetParam().socket ? ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) : ::pipe(fds), 0);
    }
    void TearDown() override {
        for (int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
    }
    void Write(const std::string& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseWritingEnd() {
        ::close(fds[1]);
        fds[1] = -1;
    }
    // What one look takes in, and whether the input goes on.
    bool Look(std::string& taken) {
        return ReadWhatArrived(
            fds[0], [&taken](std::string_view bytes) { taken += bytes; }, GetParam().kind);
    }

    int fds[2] = {-1, -1};
};

TEST_P(ReadWhatArrivedTest, TakesWhatArrivedAndSeesTheEnd) {
    std::string taken;
    Write("ab");
    Write("c");
    EXPECT_TRUE(Look(taken));
    EXPECT_EQ(taken, "abc");
    Write(std::string(5000, 'x'));  // more than one read takes
    taken.clear();
    EXPECT_TRUE(Look(taken));
    EXPECT_EQ(taken, std::string(5000, 'x'));
    CloseWritingEnd();
    taken.clear();
    EXPECT_FALSE(Look(taken));
    EXPECT_EQ(taken, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadWhatArrivedTest,
                         ::testing::Values(ReadCase{"AskFirstOnAPipe", ReadKind::kAskFirst, false},
                                           ReadCase{"FoundReadableOnAPipe", ReadKind::kFoundReadable, false},
                                           ReadCase{"Socket", ReadKind::kSocket, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a look that asks first, or one on a socket, may find nothing there: a look told the
// descriptor is readable reads at once.
using NothingThereTest = ReadWhatArrivedTest;

TEST_P(NothingThereTest, IsNoEndAndNoWait) {
    std::string taken;
    EXPECT_TRUE(Look(taken));
    EXPECT_EQ(taken, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, NothingThereTest,
                         ::testing::Values(ReadCase{"AskFirstOnAPipe", ReadKind::kAskFirst, false},
                                           ReadCase{"Socket", ReadKind::kSocket, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The BBS's pipe blocks, and must go on blocking for the BBS: the door writes through a description
// of its own, and output that finds no way out still ends within the stall limit.
TEST(GatheredOutputTest, ABlockingPipeKeepsItsSettingsAndAFullOneIsGivenUp) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    SetOutputStallLimitForTests(200);
    GatheredOutput output;
    output.Add("hello");
    EXPECT_TRUE(output.WriteTo(fds[1]));
    char got[8] = {};
    EXPECT_EQ(::read(fds[0], got, sizeof got), 5);
    EXPECT_EQ(std::string(got, 5), "hello");

    output.Add(std::string(4 << 20, 'x'));  // more than any pipe holds, and nobody reads
    EXPECT_FALSE(output.WriteTo(fds[1]));
    EXPECT_EQ(::fcntl(fds[1], F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(::fcntl(fds[0], F_GETFL) & O_NONBLOCK, 0);
    SetOutputStallLimitForTests(0);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace dh3
