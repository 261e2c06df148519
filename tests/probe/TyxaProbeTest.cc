/*
 * Checks how parsed host lists expand into addresses, and that one malformed entry fails the call
 * with a message naming it.
 */
#include "probe/TyxaProbe.h"

#include "ProbeTestUtil.h"
#include "probe/ProbeOpts.h"
#include "runtime/globals.h"

#include <gtest/gtest.h>

TEST(TyxaProbeTest, HostListsExpandInOrder) {
    ProbeOpts opts;
    ASSERT_TRUE(opts.clients.parse("clients", "10.0.0.1-3,127.0.0.1"));
    Array<NetAddr> addrs;
    ASSERT_TRUE(TyxaProbe::ExpandHosts(opts.clients, addrs));
    ASSERT_EQ(4, addrs.count());
    EXPECT_EQ(NetAddr("10.0.0.3", -1), addrs[2]);
}

TEST(TyxaProbeTest, AMalformedHostEntryIsNamed) {
    ThePrgName = "tyxaprobe";
    ProbeOpts opts;
    // Parsing accepts the backward range 5-4; only the expansion refuses it.
    ASSERT_TRUE(opts.servers.parse("servers", "10.0.0.1:80,10.0.0.5-4:80"));
    Array<NetAddr> addrs;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TyxaProbe::ExpandHosts(opts.servers, addrs));
    EXPECT_EQ("tyxaprobe: malformed host address: `10.0.0.5-4:80\n",
              testing::internal::GetCapturedStderr());
}
