#include "xstd/Assert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

// The anchors make the assertion line the whole output. A null expression is printed as '?'.
TEST(AssertTest, FailedAssertionPrintsItsLineAndAborts) {
    const int one = 1;
    EXPECT_EXIT(Assert(one > 2), testing::KilledBySignal(SIGABRT),
                "^tests/xstd/AssertTest\\.cc:[0-9]+: assertion failed: 'one > 2'\n$");
    EXPECT_EXIT(assertFailed("a/b.cc", 7, "x == y"), testing::KilledBySignal(SIGABRT),
                "^a/b\\.cc:7: assertion failed: 'x == y'\n$");
    EXPECT_EXIT(assertFailed("a/b.cc", 7, nullptr), testing::KilledBySignal(SIGABRT),
                "^a/b\\.cc:7: assertion failed: '\\?'\n$");
}

TEST(AssertTest, HoldingAssertionGoesOn) {
    const int one = 1;
    Assert(one == 1);
    SUCCEED();
}

// An exit status keeps only the low eight bits, so -2 arrives as 256 - 2 = 254.
TEST(AssertTest, FailedExitAssertionExitsWithMinusTwo) {
    EXPECT_EXIT(assertFailedExit("relay.cc", 12, "port > 0"), testing::ExitedWithCode(254),
                "^relay\\.cc:12: assertion failed: 'port > 0'\n$");
    const int port = 0;
    EXPECT_EXIT(AssertExit(port > 0), testing::ExitedWithCode(254), "assertion failed: 'port > 0'");
}

TEST(AssertTest, ExitWithErrorUsesTheLastSystemError) {
    // errno is set inside the child, right before the call, so nothing in between can change it.
    // With no error recorded the status falls back to 254.
    EXPECT_EXIT((errno = EPIPE, exitWithError()), testing::ExitedWithCode(EPIPE), "");
    EXPECT_EXIT((errno = 0, exitWithError()), testing::ExitedWithCode(254), "");
}

TEST(AssertTest, ExitWithSystemErrorReportsWhereAndExitsWithTheError) {
    EXPECT_EXIT((errno = EPIPE, exitWithSystemError("relay.cc", 7)), testing::ExitedWithCode(EPIPE),
                "^relay\\.cc:7: .*Broken pipe");
}

TEST(AssertTest, NamedExitsGiveTheirCodes) {
    struct Case {
        const char *label;
        void (*helper)();
        int status; // as the shell sees it
    };
    const Case cases[] = {
        {"after info", exitAfterInfo, 0},
        {"configuration error", exitOnCfgError, 255},
        {"out of memory", exitOnMemoryExhausted, 255},
        {"fatal error", exitOnFatalError, 254},
        {"set-up error", exitOnSetupError, 253},
    };
    for (const Case &c : cases)
        EXPECT_EXIT(c.helper(), testing::ExitedWithCode(c.status), "") << c.label;
}

} // namespace
