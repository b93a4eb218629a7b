// The door's command line as the BBS and the sysop give it.

#include "door/door_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh3 {
namespace {

// Joins the arguments with single blanks to label each case in a trace.
std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
    return text;
}

TEST(DoorCommandLineTest, AVisitTakesTheNodeOrASwitchAndWhereToConnect) {
    struct Case {
        std::vector<std::string> arguments;
        DoorArguments visit;
    };
    // DoorArguments reads as {First, Second, ConnectTarget}: --connect and its value are taken out
    // wherever they stand, and the rest fill First and Second in order.
    const Case cases[] = {
        {{"1"}, {"1", "", ""}},
        {{"/S", "2"}, {"/S", "2", ""}},
        {{"/m"}, {"/m", "", ""}},
        {{"?"}, {"?", "", ""}},
        {{"12", "/S"}, {"12", "/S", ""}},  // what follows a node is passed over, as before
        {{"3", "--connect", "127.0.0.1:2323"}, {"3", "", "127.0.0.1:2323"}},
        {{"--connect", "[::1]:2323", "3"}, {"3", "", "[::1]:2323"}},
        {{"3", "--connect=localhost:2323"}, {"3", "", "localhost:2323"}},
        {{"/M", "2", "--connect", "127.0.0.1:9"}, {"/M", "2", "127.0.0.1:9"}},
        // The address is judged against the node's configuration, where the door can log why not.
        {{"1", "--connect", "bbs.example.com:23"}, {"1", "", "bbs.example.com:23"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const DoorCommandLine line = ReadDoorCommandLine(c.arguments);
        ASSERT_EQ(line.Command, DoorCommand::kVisit) << line.Problem;
        EXPECT_EQ(line.Visit.First, c.visit.First);
        EXPECT_EQ(line.Visit.Second, c.visit.Second);
        EXPECT_EQ(line.Visit.ConnectTarget, c.visit.ConnectTarget);
    }
}

TEST(DoorCommandLineTest, WhatTheDoorDoesNotKnowIsAUsageError) {
    struct Case {
        std::vector<std::string> arguments;
        const char* problem;
    };
    // --monitor is known only as the first argument; after a node it is an unknown switch.
    const Case cases[] = {
        {{"--helpme"}, "unknown switch --helpme"},
        {{"-x"}, "unknown switch -x"},
        {{"1", "--verbose"}, "unknown switch --verbose"},
        {{"/X"}, "unknown switch /X"},
        {{"1", "--monitor"}, "unknown switch --monitor"},
        {{"1", "--connect"}, "--connect needs the address and port: --connect HOST:PORT"},
        {{"1", "--connect", ""}, "--connect needs the address and port: --connect HOST:PORT"},
        {{"--connect", "127.0.0.1:2323"},
         "--connect needs the node it serves: dh3 <node> --connect HOST:PORT"},
        {{"/L", "--connect", "127.0.0.1:2323"}, "--connect is for a caller's visit; /L has no caller's line"},
        {{"/s", "2", "--connect", "127.0.0.1:2323"},
         "--connect is for a caller's visit; /s has no caller's line"},
        {{"?", "--connect", "127.0.0.1:2323"}, "--connect is for a caller's visit; ? has no caller's line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const DoorCommandLine line = ReadDoorCommandLine(c.arguments);
        EXPECT_EQ(line.Command, DoorCommand::kUsageError);
        EXPECT_EQ(line.Problem, c.problem);
    }
}

TEST(DoorCommandLineTest, NoArgumentAndTheMonitor) {
    EXPECT_EQ(ReadDoorCommandLine({}).Command, DoorCommand::kNoArguments);
    // A single empty argument counts as no arguments.
    EXPECT_EQ(ReadDoorCommandLine({""}).Command, DoorCommand::kNoArguments);
    const DoorCommandLine monitor = ReadDoorCommandLine({"--monitor", "2"});
    EXPECT_EQ(monitor.Command, DoorCommand::kMonitor);
    // Everything after --monitor is passed on as MonitorArguments, even when that is nothing.
    EXPECT_EQ(monitor.MonitorArguments, std::vector<std::string>{"2"});
    EXPECT_EQ(ReadDoorCommandLine({"--monitor"}).MonitorArguments, std::vector<std::string>{});
}

}  // namespace
}  // namespace dh3
