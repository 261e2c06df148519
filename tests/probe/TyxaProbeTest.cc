/*
 * Checks the start-up computations of the probe: how many sockets a descriptor limit allows, how
 * far that limit is usable, and how host lists become addresses. The functions under test are
 * static, so no probe is run. Host lists go through the option parser first, as ExpandHosts()
 * works on a parsed option.
 */
#include "probe/TyxaProbe.h"

#include "ProbeTestUtil.h"
#include "probe/ProbeOpts.h"
#include "runtime/globals.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>

// Some descriptors are held back, and more of them at higher limits: 382 of 12288, 41 of 1024, 10
// of 11. At 10 or below nothing is left, and the result stays at 0 instead of going negative.
TEST(TyxaProbeTest, SocketLimitFromTheDescriptorLimit) {
    const struct {
        int fdLimit;
        int socketLimit;
    } cases[] = {{12288, 11906}, {1024, 983}, {11, 1}, {10, 0}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.socketLimit, TyxaProbe::SocketLimit(c.fdLimit)) << c.fdLimit;
}

// 12288 itself is still usable without a warning; 12289 is the first value to be cut.
TEST(TyxaProbeTest, DescriptorLimitsBeyondTheSetSizeAreCutWithAWarning) {
    const struct {
        int limit;
        int usable;
        bool warns;
    } cases[] = {
        {INT_MAX, 12288, true}, {12289, 12288, true}, {12288, 12288, false}, {1024, 1024, false}};
    for (const auto &c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.usable, TyxaProbe::UsableFdLimit(c.limit)) << c.limit;
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.warns) {
            EXPECT_EQ("", err) << c.limit;
            continue;
        }
        const std::regex line("src/probe/TyxaProbe.cc:[0-9]+: warning: getrlimit\\(2\\) system "
                              "call reports " +
                              std::to_string(c.limit) +
                              " file descriptors while FD_SETSIZE #defines only 12288; using "
                              "lower value.\n");
        // The whole output has to match, so a second warning would fail too; the source line
        // number is left open.
        EXPECT_TRUE(std::regex_match(err, line)) << err;
    }
}

TEST(TyxaProbeTest, HostListsExpandAndKeepTheLocalAddresses) {
    ProbeOpts opts;
    // The range 1-3 gives three addresses and the single host a fourth; without a port in the text
    // they get -1.
    ASSERT_TRUE(opts.clients.parse("clients", "10.0.0.1-3,127.0.0.1"));
    Array<NetAddr> addrs;
    ASSERT_TRUE(TyxaProbe::ExpandHosts(opts.clients, addrs));
    ASSERT_EQ(4, addrs.count());
    EXPECT_EQ(NetAddr("10.0.0.3", -1), addrs[2]);

    Array<NetAddr> lcl;
    lcl.append(numAddr("127.0.0.1", -1));
    lcl.append(numAddr("10.0.0.2", -1));
    // The result follows the order of the host list, not that of the interface addresses, which
    // are deliberately given the other way round.
    const Array<NetAddr> local = TyxaProbe::LocalAddrs(addrs, lcl);
    ASSERT_EQ(2, local.count());
    EXPECT_EQ(NetAddr("10.0.0.2", -1), local[0]);
    EXPECT_EQ(NetAddr("127.0.0.1", -1), local[1]);
}

TEST(TyxaProbeTest, AMalformedHostEntryIsNamed) {
    ThePrgName = "tyxaprobe";
    ProbeOpts opts;
    // The option parser accepts the backward range 5-4; it is refused when the list is expanded.
    ASSERT_TRUE(opts.servers.parse("servers", "10.0.0.1:80,10.0.0.5-4:80"));
    Array<NetAddr> addrs;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TyxaProbe::ExpandHosts(opts.servers, addrs));
    EXPECT_EQ("tyxaprobe: malformed host address: `10.0.0.5-4:80\n",
              testing::internal::GetCapturedStderr());
}
