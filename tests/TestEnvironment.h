#pragma once
// Skips for what the machine lacks, never for what the code did. A developer's own
// run may lack a display, a code page or a font, and such a test skips there;
// under the test command (tools/test-all.sh sets ORRA_STRICT_TESTS) the same skip
// is a failure, since a run that did not test something must not pass as if it
// had. A failure of the code under test is never a skip: a window or a message box
// that did not appear is a failure everywhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

inline bool StrictTestRun()
{
    const char* value = std::getenv("ORRA_STRICT_TESTS");
    return value && *value && std::string(value) != "0";
}

// Ends the current test: a skip, or a failure in a strict run.
#define ORRA_SKIP_FOR_ENVIRONMENT(reason)                                               \
    do {                                                                              \
        if (StrictTestRun())                                                          \
            GTEST_FAIL() << "cannot run here, and the test command skips nothing: " << reason; \
        GTEST_SKIP() << reason;                                                       \
    } while (0)

// For one case of a table: true when the case cannot run here, after failing it in
// a strict run or saying so in the output otherwise. The caller goes on with the
// next case, so the cases that can run still do.
inline bool SkipCaseForEnvironment(const std::string& caseName, const std::string& reason)
{
    if (StrictTestRun()) {
        ADD_FAILURE() << caseName << " cannot run here, and the test command skips nothing: " << reason;
    } else {
        std::cout << "[  SKIPPED ] case " << caseName << ": " << reason << std::endl;
    }
    return true;
}
