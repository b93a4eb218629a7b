// HOST:PORT as a sysop writes it for a connection: numeric addresses, [IPv6] and localhost.

#include "platform/tcp_address.h"

#include <gtest/gtest.h>

namespace dh3 {
namespace {

TEST(TcpAddressTest, NumericAddressesWithTheirPorts) {
    struct Case {
        const char* text;
        const char* written;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1:2323", "127.0.0.1:2323", true},
        {"127.255.0.9:1", "127.255.0.9:1", true},
        {"localhost:65535", "127.0.0.1:65535", true},
        {"[::1]:23", "[::1]:23", true},
        {"[::ffff:127.0.0.1]:23", "[::ffff:127.0.0.1]:23", true},
        {"128.0.0.1:23", "128.0.0.1:23", false},
        {"192.0.2.7:23", "192.0.2.7:23", false},
        {"0.0.0.0:23", "0.0.0.0:23", false},
        {"[2001:db8::1]:2323", "[2001:db8::1]:2323", false},
        {"[::ffff:192.0.2.7]:23", "[::ffff:192.0.2.7]:23", false},
    };
    for (const Case& c : cases) {
        // Tags any failure in this iteration with the case's text.
        SCOPED_TRACE(c.text);
        const std::optional<TcpAddress> address = ParseTcpAddress(c.text);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->Text(), c.written);
        EXPECT_EQ(address->IsLoopback(), c.loopback);
    }
}

TEST(TcpAddressTest, WhatIsNoAddressAndPort) {
    // Rejected texts include an empty or missing port, port 0 or 65536, trailing text, a sign,
    // leading zeros, unbracketed or unclosed IPv6, host names, the short form 127.1, an octet of
    // 256 and a space before the colon.
    for (const char* text : {"", "127.0.0.1", "127.0.0.1:", ":23", "127.0.0.1:0", "127.0.0.1:65536",
                             "127.0.0.1:23x", "127.0.0.1:-5", "127.0.0.1:000023", "::1:23", "[::1]",
                             "[::1:23", "bbs.example.com:23", "127.1:23", "256.0.0.1:23", "127.0.0.1 :23"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseTcpAddress(text));
    }
}

TEST(TcpAddressTest, TheSameHostWhateverThePort) {
    // value() throws if the parse fails, which fails the test.
    const TcpAddress address = ParseTcpAddress("192.0.2.7:23").value();
    EXPECT_TRUE(address.SameHost(ParseTcpHost("192.0.2.7").value()));
    EXPECT_TRUE(address.SameHost(ParseTcpAddress("192.0.2.7:2323").value()));
    EXPECT_FALSE(address.SameHost(ParseTcpHost("192.0.2.8").value()));
    EXPECT_FALSE(address.SameHost(ParseTcpHost("::ffff:192.0.2.7").value()));  // another family
    const TcpAddress six = ParseTcpAddress("[2001:db8::7]:23").value();
    // Hosts compare by address, not by text, so the written-out zeros and the bracketed form both
    // match 2001:db8::7.
    EXPECT_TRUE(six.SameHost(ParseTcpHost("2001:db8:0:0::7").value()));
    EXPECT_TRUE(six.SameHost(ParseTcpHost("[2001:db8::7]").value()));
    // ParseTcpHost takes no port and, like ParseTcpAddress, no host names.
    EXPECT_FALSE(ParseTcpHost("192.0.2.7:23"));
    EXPECT_FALSE(ParseTcpHost("bbs.example.com"));
}

}  // namespace
}  // namespace dh3
