// Where dh3 --connect may connect: this computer's own addresses and those CONNECTALLOW names.

#include "door/connect_permission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh3 {
namespace {

TEST(ConnectPermissionTest, LoopbackAndTheAllowedHostsOnly) {
    struct Case {
        const char* target;
        std::vector<std::string> allowed;
        const char* connectsTo;  // nullptr: refused
    };
    const Case cases[] = {
        {"127.0.0.1:2323", {}, "127.0.0.1:2323"},
        {"127.1.2.3:2323", {}, "127.1.2.3:2323"},
        {"localhost:2323", {}, "127.0.0.1:2323"},
        {"[::1]:2323", {}, "[::1]:2323"},
        {"192.0.2.7:23", {"192.0.2.7"}, "192.0.2.7:23"},
        {"192.0.2.7:23", {"192.0.2.8", "192.0.2.7"}, "192.0.2.7:23"},
        {"[2001:db8::7]:23", {"2001:db8:0::7"}, "[2001:db8::7]:23"},
        {"[2001:db8::7]:23", {"[2001:db8::7]"}, "[2001:db8::7]:23"},
        {"192.0.2.7:23", {}, nullptr},
        {"192.0.2.7:23", {"192.0.2.8"}, nullptr},
        {"192.0.2.7:23", {"192.0.2.7:23"}, nullptr},  // a host, not an address and port
        {"192.0.2.7:23", {"192.0.2.0/24"}, nullptr},  // no networks
        {"[2001:db8::7]:23", {"192.0.2.7"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The configuration name is passed only so the refusal text can name it.
        const ConnectVerdict verdict = JudgeConnectTarget(c.target, c.allowed, "DH31.CFG");
        if (c.connectsTo == nullptr) {
            // A refused target yields no Address and a refusal that quotes the target and the
            // configuration.
            EXPECT_FALSE(verdict.Address);
            EXPECT_EQ(verdict.Refusal, "--connect " + std::string(c.target) +
                                           " is not this computer's own address, and no CONNECTALLOW line "
                                           "of DH31.CFG allows it");
        } else {
            ASSERT_TRUE(verdict.Address) << verdict.Refusal;
            EXPECT_EQ(verdict.Address->Text(), c.connectsTo);
            EXPECT_EQ(verdict.Refusal, "");
        }
    }
}

TEST(ConnectPermissionTest, WhatIsNoAddressAndPortIsRefusedWhateverIsAllowed) {
    // A host name other than localhost, a missing or empty port, IPv6 without brackets and port 0
    // are all refused before the allow list is read, even when the list names the host.
    for (const char* target : {"bbs.example.com:23", "127.0.0.1", "127.0.0.1:", "::1:23", "127.0.0.1:0"}) {
        SCOPED_TRACE(target);
        const ConnectVerdict verdict =
            JudgeConnectTarget(target, {"bbs.example.com", "127.0.0.1"}, "DH32.CFG");
        EXPECT_FALSE(verdict.Address);
        EXPECT_EQ(verdict.Refusal, "--connect " + std::string(target) +
                                       " is no address and port such as 127.0.0.1:2323 or [::1]:2323 (names "
                                       "other than localhost are not looked up)");
    }
}

}  // namespace
}  // namespace dh3
