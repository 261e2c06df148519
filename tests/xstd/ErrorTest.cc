/*
 * Checks how errors are numbered, printed and compared, and how reportError writes a position with
 * the last system error. Custom errors lie at 0x10000000 and above and print their distance from
 * there, so 0x10000001 is (c1); smaller numbers print as (s2) and the like, with the platform's
 * text. The last error is the thread's errno, which the tests set shortly before the call that
 * reads it.
 */
#include "xstd/Error.h"

#include "xstd/Assert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

namespace {

std::string printed(const Error &e, const char *text) {
    std::ostringstream os;
    e.print(os, text);
    return os.str();
}

// The only test that registers errors, so that the numbers start at the first one.
TEST(ErrorTest, AddNumbersCustomErrorsInRegistrationOrder) {
    const char *const texts[] = {"first custom", "second custom", "third custom"};
    const int numbers[] = {0x10000001, 0x10000002, 0x10000003};
    const char *const printedForms[] = {"(c1) first custom", "(c2) second custom",
                                        "(c3) third custom"};
    Error added[3];
    for (int i = 0; i < 3; ++i)
        added[i] = Error::Add(texts[i]);
    // Checked after all three are added, so a later registration that disturbed an earlier text or
    // number would show.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(numbers[i], added[i].no());
        EXPECT_TRUE(added[i].custom());
        EXPECT_STREQ(texts[i], added[i].str());
        EXPECT_EQ(printedForms[i], printed(added[i], added[i].str()));
    }
    std::ostringstream os;
    os << added[1];
    EXPECT_EQ("(c2) second custom", os.str());
}

TEST(ErrorTest, AddCopiesTheText) {
    char text[] = "volatile text";
    const Error e = Error::Add(text);
    // Overwrites the caller's buffer; an Error that had kept the pointer would now read "Xolatile
    // text".
    text[0] = 'X';
    EXPECT_STREQ("volatile text", e.str());
}

TEST(ErrorTest, AddOfNullAborts) {
    EXPECT_DEATH(Error::Add(nullptr), "src/xstd/Error\\.cc:[0-9]+: assertion failed: 'str'");
}

TEST(ErrorTest, UnregisteredCustomNumbersHaveAFixedText) {
    EXPECT_STREQ("invalid custom errno", Error(0x1FFFFFFF).str());
    // The base number itself is custom but has no text: it prints as c0, and registered errors
    // start at c1.
    EXPECT_STREQ("invalid custom errno", Error(0x10000000).str());
    EXPECT_EQ("(c0) invalid custom errno", printed(Error(0x10000000), Error(0x10000000).str()));
}

TEST(ErrorTest, SystemErrorsUseThePlatformText) {
    const std::string expected = std::strerror(ENOENT);
    EXPECT_EQ(expected, Error(ENOENT).str());
    EXPECT_EQ("(s2) " + expected, printed(Error(ENOENT), Error(ENOENT).str()));
    EXPECT_EQ("(s32) broken", printed(Error(EPIPE), "broken"));
    // A null text prints nothing after the number.
    EXPECT_EQ("(s5) ", printed(Error(5), nullptr));
}

struct KindCase {
    int no;
    bool custom;
};

TEST(ErrorTest, CustomAboveTheSystemRange) {
    const KindCase cases[] = {
        {0, false}, {ENOENT, false}, {0x0FFFFFFF, false}, {0x10000000, true}, {0x10000001, true},
    };
    for (const KindCase &c : cases)
        EXPECT_EQ(c.custom, Error(c.no).custom()) << c.no;
    EXPECT_FALSE(Error());
    EXPECT_TRUE(Error(EINTR));
}

TEST(ErrorTest, LastFollowsTheThreadsErrorNumber) {
    errno = EINTR;
    EXPECT_EQ(EINTR, Error::Last().no());
    // LastExcept turns the given number into 0 and lets a different one through.
    EXPECT_EQ(0, Error::LastExcept(EINTR).no());
    EXPECT_EQ(EINTR, Error::LastExcept(EAGAIN).no());
    Error::Last(EPIPE);
    EXPECT_EQ(EPIPE, errno);
    EXPECT_TRUE(Error::Last() == EPIPE);
}

TEST(ReportErrorTest, PrintsThePositionAndTheLastSystemError) {
    const std::string text = std::strerror(ENOENT);
    testing::internal::CaptureStderr();
    // Set after the capture starts, since the system calls behind it may change errno.
    errno = ENOENT;
    reportError("conf/Loader.cc", 42);
    EXPECT_EQ("conf/Loader.cc:42: (s2) " + text + "\n", testing::internal::GetCapturedStderr());

    testing::internal::CaptureStderr();
    errno = ENOENT;
    ReportError();
    const std::string line = testing::internal::GetCapturedStderr();
    // Position 0 means that the output starts with this path; the line number is left open.
    EXPECT_EQ(0u, line.find("tests/xstd/ErrorTest.cc:")) << line;
    EXPECT_NE(std::string::npos, line.find(": (s2) " + text + "\n")) << line;
}

} // namespace
