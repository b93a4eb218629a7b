#pragma once
// The drop files of tests/data/dropfiles, as the BBS programs write them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace dh3::testing {

inline std::string DropFileFixture(const std::string& relative) {
    const char* data = std::getenv("DH3_TEST_DATA");
    EXPECT_NE(data, nullptr) << "DH3_TEST_DATA is not set";
    std::ifstream in(std::string(data == nullptr ? "" : data) + "/dropfiles/" + relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_FALSE(content.str().empty()) << relative;
    return content.str();
}

}  // namespace dh3::testing
