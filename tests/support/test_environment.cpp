// Compiled into every test program: the paths tests look up in their environment (the repository,
// its test data, the built programs), set when whoever runs the tests has not set them.

#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        ::setenv("DH3_SOURCE_DIR", DH3_SOURCE_DIR_PATH, 0);
        ::setenv("DH3_TEST_DATA", DH3_SOURCE_DIR_PATH "/tests/data", 0);
        ::setenv("DH3_BIN_DIR", DH3_BIN_DIR_PATH, 0);
    }
};

const TestEnvironment environment;

}  // namespace
