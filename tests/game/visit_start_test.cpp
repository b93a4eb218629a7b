/*
 * Checks how the two command-line arguments pick the node: a number as the first argument wins; a
 * switch such as /L, /S, /M or ?, in either case, defers to a number in the second; with no number
 * the node is 1. The configuration name is DH3, then the node, then .CFG.
 */
#include "game/visit_start.h"

#include <gtest/gtest.h>

#include "door/door_arguments.h"

namespace dh3 {
namespace {

// The configuration a command line reads and the node its visit is logged under.
TEST(NodeConfigNameTest, TheNodeOrTheSwitchChoosesTheConfiguration) {
    struct Case {
        const char* first;
        const char* second;
        const char* configuration;
        int node;
    };
    const Case cases[] = {
        {"1", "", "DH31.CFG", 1},   {"7", "", "DH37.CFG", 7},   {"12", "/S", "DH312.CFG", 12},
        {"/L", "", "DH31.CFG", 1},  {"/l", "", "DH31.CFG", 1},  {"/S", "", "DH31.CFG", 1},
        {"/s", "2", "DH32.CFG", 2}, {"/L", "3", "DH33.CFG", 3}, {"/M", "", "DH31.CFG", 1},
        {"?", "", "DH31.CFG", 1},   {"/?", "", "DH31.CFG", 1},  {"?", "4", "DH34.CFG", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(NodeConfigName(c.first, c.second), c.configuration);
        EXPECT_EQ(NodeOfArguments(c.first, c.second), c.node);
    }
}

}  // namespace
}  // namespace dh3
