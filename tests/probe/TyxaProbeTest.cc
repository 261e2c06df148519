#include "probe/TyxaProbe.h"

#include "ProbeTestUtil.h"
#include "probe/ProbeOpts.h"
#include "runtime/globals.h"

#include <gtest/gtest.h>

TEST(TyxaProbeTest, HostListsExpandAndKeepTheLocalAddresses) {
    ProbeOpts opts;
    ASSERT_TRUE(opts.clients.parse("clients", "10.0.0.1-3,127.0.0.1"));
    Array<NetAddr> addrs;
    ASSERT_TRUE(TyxaProbe::ExpandHosts(opts.clients, addrs));
    ASSERT_EQ(4, addrs.count());
    EXPECT_EQ(NetAddr("10.0.0.3", -1), addrs[2]);

    Array<NetAddr> lcl;
    lcl.append(numAddr("127.0.0.1", -1));
    lcl.append(numAddr("10.0.0.2", -1));
    const Array<NetAddr> local = TyxaProbe::LocalAddrs(addrs, lcl);
    ASSERT_EQ(2, local.count());
    EXPECT_EQ(NetAddr("10.0.0.2", -1), local[0]);
    EXPECT_EQ(NetAddr("127.0.0.1", -1), local[1]);
}

TEST(TyxaProbeTest, AMalformedHostEntryIsNamed) {
    *ThePrgName = "tyxaprobe";
    ProbeOpts opts;
    ASSERT_TRUE(opts.servers.parse("servers", "10.0.0.1:80,10.0.0.5-4:80"));
    Array<NetAddr> addrs;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TyxaProbe::ExpandHosts(opts.servers, addrs));
    EXPECT_EQ("tyxaprobe: malformed host address: `10.0.0.5-4:80\n",
              testing::internal::GetCapturedStderr());
}
