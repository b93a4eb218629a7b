// dh3init's command line: the ways it runs, the values it takes, and what it refuses.

#include "setup/setup_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/drop_file_formats.h"

namespace dh3 {
namespace {

// Forwards to ParseSetupOptions unchanged, so each test reads as a call on its argument list; a
// refused line gives an empty optional and fills error with the reason.
std::optional<SetupOptions> Parse(const std::vector<std::string>& arguments, std::string* error) {
    return ParseSetupOptions(arguments, error);
}

TEST(SetupOptions, EachWayOfRunningAndItsValues) {
    struct Case {
        std::vector<std::string> arguments;
        SetupMode mode;
        bool yes = false;
        // Owner and node default to empty so a row lists only the values its mode sets; Owner is
        // compared through value_or(""), so an absent owner and an empty one look the same here.
        std::string owner = "";  // empty: none
        std::string node = "";
    };
    // The rows show that switch order does not matter, that both "--name value" and "--name=value"
    // are taken, and that --help, then --version, override every other switch, even an unknown one
    // or a --node line lacking --bbstype and --dropfile.
    const Case cases[] = {
        {{}, SetupMode::kDialogue},
        {{"--new-game"}, SetupMode::kNewGame},
        {{"--new-game", "--yes"}, SetupMode::kNewGame, true},
        {{"--yes", "--new-game", "--owner", "bbs:bbs"}, SetupMode::kNewGame, true, "bbs:bbs"},
        {{"--draw-map"}, SetupMode::kDrawMap},
        {{"--owner", "bbs"}, SetupMode::kOwnerOnly, false, "bbs"},
        {{"--owner=bbs:users"}, SetupMode::kOwnerOnly, false, "bbs:users"},
        {{"--node", "3", "--bbstype", "DOOR32", "--dropfile", "/b/d"}, SetupMode::kNode, false, "", "3"},
        {{"--dropfile=/b/d", "--bbstype=gap", "--node=12", "--owner", "7"},
         SetupMode::kNode,
         false,
         "7",
         "12"},
        {{"--help"}, SetupMode::kHelp},
        {{"-h"}, SetupMode::kHelp},
        {{"--new-game", "--bogus", "--help"}, SetupMode::kHelp},  // help wins over everything
        {{"--version"}, SetupMode::kVersion},
        {{"--node", "1", "--version"}, SetupMode::kVersion},
    };
    for (const Case& c : cases) {
        std::string joined;
        // A space-separated copy of the arguments, used only to label a failing row; the empty row
        // gives an empty label.
        for (const std::string& argument : c.arguments) joined += argument + " ";
        std::string error;
        const std::optional<SetupOptions> options = Parse(c.arguments, &error);
        // ASSERT ends the test at the first row that fails to parse, because the checks below
        // would dereference an empty optional.
        ASSERT_TRUE(options.has_value()) << joined << error;
        EXPECT_EQ(options->Mode, c.mode) << joined;
        EXPECT_EQ(options->Yes, c.yes) << joined;
        EXPECT_EQ(options->Owner.value_or(""), c.owner) << joined;
        EXPECT_EQ(options->Node.Node, c.node) << joined;
    }
}

// Node values are stored as text without checks or case changes: "gap" stays lowercase, spaces in
// the BBS and sysop names stay, and "--maxtime=45" keeps "45" as a string.
TEST(SetupOptions, NodeValuesAreKeptAsGiven) {
    std::string error;
    const std::optional<SetupOptions> options =
        Parse({"--node", "2", "--bbstype", "gap", "--dropfile", "/bbs/node2/door.sys", "--bbsname",
               "The Dusty Saloon", "--sysop", "Ann Lee", "--maxtime=45"},
              &error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->Node.BbsType, "gap");
    EXPECT_EQ(options->Node.DropFile, "/bbs/node2/door.sys");
    EXPECT_EQ(options->Node.BbsName, "The Dusty Saloon");
    EXPECT_EQ(options->Node.Sysop, "Ann Lee");
    EXPECT_EQ(options->Node.MaxTime, "45");
}

TEST(SetupOptions, WhatIsNotAWayOfRunningIsRefusedWithItsReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    // Reasons are matched as substrings of error, so a row may give just part of the message. The
    // rows refuse a switch with no value at the end of the line, a word without dashes, --yes
    // without --new-game even in node mode, node-only switches without --node, --node missing
    // either --bbstype or --dropfile, and two modes at once.
    const Case cases[] = {
        {{"--bogus"}, "unknown switch --bogus"},
        {{"new-game"}, "unknown switch new-game"},
        {{"--owner"}, "--owner needs a value"},
        {{"--node", "1", "--bbstype", "GAP", "--dropfile"}, "--dropfile needs a value"},
        {{"--yes"}, "--yes goes with --new-game"},
        {{"--node", "1", "--bbstype", "GAP", "--dropfile", "/d", "--yes"}, "--yes goes with --new-game"},
        {{"--bbstype", "GAP"}, "--bbstype, --dropfile, --bbsname, --sysop and --maxtime go with --node"},
        {{"--new-game", "--maxtime", "30"}, "go with --node"},
        {{"--node", "1", "--dropfile", "/d"}, "--node needs --bbstype and --dropfile"},
        {{"--node", "1", "--bbstype", "GAP"}, "--node needs --bbstype and --dropfile"},
        {{"--new-game", "--draw-map"}, "do not go together"},
        {{"--node", "1", "--new-game"}, "do not go together"},
    };
    for (const Case& c : cases) {
        std::string error;
        // front() only labels a failure, and every row has at least one argument.
        EXPECT_FALSE(Parse(c.arguments, &error).has_value()) << c.arguments.front();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SetupOptions, TheUsageNamesEverySwitchAndEveryBbsType) {
    const std::string usage = kSetupUsage;
    for (const char* name : {"--new-game", "--yes", "--node", "--bbstype", "--dropfile", "--bbsname",
                             "--sysop", "--maxtime", "--draw-map", "--owner", "--help", "-h", "--version"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
    for (const DropFileFormat& format : DropFileFormats()) {
        const std::string word = format.Word;
        if (word.empty()) continue;
        // The leading blank makes a BBS type count only where it starts after a space, not inside
        // a longer word; formats with an empty Word have nothing to name and are skipped.
        EXPECT_NE(usage.find(" " + word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace dh3
