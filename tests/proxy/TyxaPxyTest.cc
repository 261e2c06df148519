// The ICP agents a proxy makes from its cache's and its robot's ports.
#include "proxy/TyxaPxy.h"

#include <gtest/gtest.h>

namespace {

// Equal ports give one combined agent in place of a separate server and client; different ports
// give one agent for each side that has a port.
TEST(TyxaPxyTest, IcpAgentsByPorts) {
    struct Row {
        int srvPort, cltPort;
        bool server, client, combined;
    };
    // A port of -1 means none, so two equal -1 values make no agent, while 0 counts as a port and
    // 0 with 0 is combined.
    const Row rows[] = {
        {-1, -1, false, false, false},   {3130, -1, true, false, false},
        {-1, 3130, false, true, false},  {3130, 3130, false, false, true},
        {3130, 3131, true, true, false}, {0, 0, false, false, true},
    };
    for (const Row &row : rows) {
        const TyxaPxy::IcpPlan plan = TyxaPxy::PlanIcp(row.srvPort, row.cltPort);
        EXPECT_EQ(plan.server, row.server) << row.srvPort << ',' << row.cltPort;
        EXPECT_EQ(plan.client, row.client) << row.srvPort << ',' << row.cltPort;
        EXPECT_EQ(plan.combined, row.combined) << row.srvPort << ',' << row.cltPort;
    }
}

} // namespace
