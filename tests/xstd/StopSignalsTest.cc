// The stop signals: what a handler notes and writes, and that blocked calls return.
#include "xstd/StopSignals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace {

// puts back what the test changed
class StopSignalsTest : public testing::Test {
protected:
    // Signal dispositions and the noted signal outlive a test object, so without this they would
    // leak into whichever test runs next in the process.
    void TearDown() override {
        StopSignals::Clear();
        for (const int signo : {SIGINT, SIGTERM, SIGPIPE})
            std::signal(signo, SIG_DFL);
    }
};

TEST_F(StopSignalsTest, EachSignalIsNotedAndWritesItsLine) {
    StopSignals::Install("int line\n", "term line\n");
    struct Case {
        int signo;
        const char *line;
    };
    // SIGINT comes twice to show that its handler is still in place after one delivery and a
    // Clear().
    const Case cases[] = {{SIGINT, "int line\n"}, {SIGTERM, "term line\n"}, {SIGINT, "int line\n"}};
    for (const Case &c : cases) {
        EXPECT_EQ(StopSignals::Caught(), 0);
        testing::internal::CaptureStderr();
        // Gives errno a known value just before the handler runs; raise() returns only after the
        // handler has, so the checks need no waiting.
        errno = EAGAIN;
        ASSERT_EQ(std::raise(c.signo), 0);
        EXPECT_EQ(errno, EAGAIN) << "the handler changed errno";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(StopSignals::Caught(), c.signo);
        StopSignals::Clear();
    }
}

TEST_F(StopSignalsTest, WithoutLinesNothingIsWritten) {
    StopSignals::Install("int line\n", "term line\n");
    // The second call has to replace the lines set by the first, not keep them.
    StopSignals::Install();
    testing::internal::CaptureStderr();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(StopSignals::Caught(), SIGTERM);
}

TEST_F(StopSignalsTest, HandlersDoNotRestartAndPeersCannotKill) {
    StopSignals::Install();
    for (const int signo : {SIGINT, SIGTERM}) {
        struct sigaction sa;
        ASSERT_EQ(sigaction(signo, nullptr, &sa), 0);
        // Without SA_RESTART a blocked call such as read() fails with EINTR, which lets its caller
        // look at Caught().
        EXPECT_EQ(sa.sa_flags & SA_RESTART, 0) << signo;
        EXPECT_NE(sa.sa_handler, SIG_DFL) << signo;
    }
    struct sigaction pipe;
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &pipe), 0);
    EXPECT_EQ(pipe.sa_handler, SIG_IGN);
}

} // namespace
