#include "xstd/FdLimits.h"

#include "xstd/FileScanner.h"
#include "xstd/PollScanner.h"
#include "xstd/SelectScanner.h"
#include "xstd/Socket.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <regex>
#include <string>

namespace {

TEST(FdLimitsTest, SocketLimitFromTheDescriptorLimit) {
    const struct {
        int fdLimit;
        int socketLimit;
    } cases[] = {{12288, 11906}, {1024, 983}, {11, 1}, {10, 0}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.socketLimit, SocketLimit(c.fdLimit)) << c.fdLimit;
}

TEST(FdLimitsTest, DescriptorLimitsBeyondTheSetSizeAreCutWithAWarning) {
    const struct {
        int limit;
        int usable;
        bool warns;
    } cases[] = {
        {INT_MAX, 12288, true}, {12289, 12288, true}, {12288, 12288, false}, {1024, 1024, false}};
    for (const auto &c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.usable, UsableFdLimit(c.limit)) << c.limit;
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.warns) {
            EXPECT_EQ("", err) << c.limit;
            continue;
        }
        const std::regex line("src/xstd/FdLimits.cc:[0-9]+: warning: getrlimit\\(2\\) system "
                              "call reports " +
                              std::to_string(c.limit) +
                              " file descriptors while FD_SETSIZE #defines only 12288; using "
                              "lower value.\n");
        EXPECT_TRUE(std::regex_match(err, line)) << err;
    }
}

// a socket never gets a descriptor that the installed scanner cannot watch
TEST(FdLimitsTest, InstalledScannerCoversEverySocket) {
    struct Case {
        bool poll;
        int fdLimit;
        int watched; // 0: nothing installed
        int sockets;
    };
    const Case cases[] = {
        {true, 20000, 12288, 11906}, {false, 20000, 12288, 11906},
        {true, 1024, 1024, 983},     {false, 0, 0, -1},
        {true, -1, 0, -1},
    };
    for (const Case &c : cases) {
        FileScanner::Install(std::make_unique<SelectScanner>());
        FileScanner *const before = TheFileScanner;
        Socket::TheLimit = -1;
        std::unique_ptr<FileScanner> scanner;
        if (c.poll)
            scanner = std::make_unique<PollScanner>();
        else
            scanner = std::make_unique<SelectScanner>();
        testing::internal::CaptureStderr();
        const int usable = InstallScanner(std::move(scanner), c.fdLimit);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.fdLimit;
        if (!c.watched) {
            EXPECT_LT(usable, 1) << c.fdLimit;
            EXPECT_EQ(TheFileScanner, before) << c.fdLimit;
        } else {
            EXPECT_EQ(usable, c.watched) << c.fdLimit;
            EXPECT_NE(TheFileScanner, before) << c.fdLimit;
            EXPECT_EQ(TheFileScanner->fdLimit(), c.watched) << c.fdLimit;
        }
        EXPECT_EQ(Socket::TheLimit, c.sockets) << c.fdLimit;
    }
    Socket::TheLimit = -1;
}

} // namespace
