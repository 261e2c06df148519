// The reason a program stops, and its final report made once.
#include "app/ProcessStop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProcessStopTest, FirstNonEmptyReasonWins) {
    ASSERT_FALSE(Stopping());
    ShutdownReason(String());
    EXPECT_TRUE(Stopping());
    EXPECT_FALSE(TheShutdownReasonText());
    ShutdownReason("got shutdown signal");
    ShutdownReason("all 2 phases met their goals");
    EXPECT_EQ(TheShutdownReasonText(), "got shutdown signal");

    // the exit hook after the out-of-memory handler reports nothing more
    testing::internal::CaptureStdout();
    FinalReport();
    FinalReport();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "shutdown reason: got shutdown signal\n";
    const size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << out;
}

} // namespace
