/*
 * Checks that RunProgram turns each way a body can end into an exit code and calls the given exit
 * path every time. A plain return gives 0, EndProgram gives its argument, a run-time error gives
 * its code (100 here), and any other exception gives 217. The message format for an unexpected
 * error is checked too.
 */
#include "platform/program_run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/run_time_error.h"

namespace dh3 {
namespace {

// How a program's body ends decides its exit code; the exit path runs whatever the end.
TEST(ProgramRun, EveryEndOfTheBodyGivesItsCodeAndRunsTheExitPath) {
    struct Case {
        const char* name;
        void (*body)();
        int code;
    };
    const Case cases[] = {
        {"a body that returns", [] {}, 0},
        {"an orderly end", [] { EndProgram(3); }, 3},
        {"a run-time error", [] { ThrowRunTimeError(kDiskReadError, "DH3USER.DAT"); }, 100},
        {"an exception nothing foresaw", [] { throw std::out_of_range("vector::at"); }, 217},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a case that skipped the exit path cannot pass on the flag a
        // previous case set.
        bool exitPathRan = false;
        EXPECT_EQ(RunProgram(c.body, [&exitPathRan] { exitPathRan = true; }), c.code) << c.name;
        EXPECT_TRUE(exitPathRan) << c.name;
    }
    EXPECT_EQ(RunTimeErrorMessage(kUnexpectedError, "vector::at"),
              "Runtime error 217: unexpected error (vector::at)");
}

}  // namespace
}  // namespace dh3
