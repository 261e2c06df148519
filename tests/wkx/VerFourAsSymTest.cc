// The "-4" schemes: host blocks of third-octet values, agents_per_addr agents per address.
#include "SchemeBench.h"

#include "wkx/Kestrel4AsSym.h"
#include "wkx/Saltire4AsSym.h"
#include "wkx/Tamber4AsSym.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using Addrs = AddrSchemeSym::Addrs;
using MakeScheme = std::function<std::unique_ptr<VerFourAsSym>()>;

// The order matters: the upper-half test takes the first two entries by position, so a new scheme
// put in front of them changes what that test covers.
const std::vector<std::pair<const char *, MakeScheme>> TheSchemes = {
    {"Kestrel4As", [] { return std::make_unique<Kestrel4AsSym>(); }},
    {"Saltire4As", [] { return std::make_unique<Saltire4AsSym>(); }},
    {"Tamber4As", [] { return std::make_unique<Tamber4AsSym>(); }},
};

// One side's loads and the numbers the scheme works from; expected values are
// worked out by hand: A agents per host, E addresses per host, F third octets
// per host block, H hosts, T agents.
struct SideCase {
    const char *name;
    // With peak 1200, host load 400 and agent load 0.4: H = 1200 / 400 = 3 hosts, A = 400 / 0.4 =
    // 1000 agents per host and T = 1200 / 0.4 = 3000 agents. Quotients that are not whole round
    // up: 250 / 100 gives 3 hosts.
    double peak;
    double hostLoad;
    double agentLoad;
    // Divides the addresses a host needs: A 1000 with 2 agents per address gives E 500. Last
    // octets run from 1 to 250, so 500 addresses take F = 2 third octets, a /23, where 1000 take
    // 4, a /22.
    int perAddr;
    // The first two octets, the port and the subnet of the expected addresses come from here;
    // without a subnet in the mask the computed one is used.
    const char *mask;
    int count; // T
    AddrSamples samples;
};

// Client side, third octets from 0.
const std::vector<SideCase> TheRobotCases = {
    // A 1000, E 1000, F 4 (/22), H 3, T 3000
    {"the bench of three hosts",
     1200,
     400,
     0.4,
     1,
     "10.1.0.0",
     3000,
     {{0, "10.1.0.1/22"},
      {249, "10.1.0.250/22"},
      {250, "10.1.1.1/22"},
      {999, "10.1.3.250/22"},
      {1000, "10.1.4.1/22"},
      {1999, "10.1.7.250/22"},
      {2000, "10.1.8.1/22"},
      {2999, "10.1.11.250/22"}}},
    // E 500, F 2 (/23): 500 addresses per host, each twice in a row
    {"two agents per address",
     1200,
     400,
     0.4,
     2,
     "10.1.0.0",
     3000,
     {{0, "10.1.0.1/23"},
      {1, "10.1.0.1/23"},
      {2, "10.1.0.2/23"},
      {499, "10.1.0.250/23"},
      {500, "10.1.1.1/23"},
      {999, "10.1.1.250/23"},
      {1000, "10.1.2.1/23"},
      {2999, "10.1.5.250/23"}}},
    {"the mask's port on every robot",
     1200,
     400,
     0.4,
     1,
     "10.1.0.0:8080",
     3000,
     {{0, "10.1.0.1:8080/22"}, {2999, "10.1.11.250:8080/22"}}},
    {"the mask's subnet wins",
     1200,
     400,
     0.4,
     1,
     "10.1.0.0/16",
     3000,
     {{0, "10.1.0.1/16"}, {2999, "10.1.11.250/16"}}},
    // A 250, E 250, F 1 (/24), H 3, T 750
    {"one third octet per host",
     300,
     100,
     0.4,
     1,
     "10.1.0.0",
     750,
     {{0, "10.1.0.1/24"}, {249, "10.1.0.250/24"}, {250, "10.1.1.1/24"}, {749, "10.1.2.250/24"}}},
    // A 334, E 334, F 2 (/23), H 3, T 834, 278 per host: a host ends inside its block
    {"hosts that do not fill their blocks",
     250,
     100,
     0.3,
     1,
     "10.1.0.0",
     834,
     {{277, "10.1.1.28/23"}, {278, "10.1.2.1/23"}, {556, "10.1.4.1/23"}, {833, "10.1.5.28/23"}}},
    // A 32000, E 32000, F 128 (/17), H 1, T 32000
    {"the largest host block",
     400,
     400,
     0.0125,
     1,
     "10.1.0.0",
     32000,
     {{0, "10.1.0.1/17"}, {250, "10.1.1.1/17"}, {31999, "10.1.127.250/17"}}},
    // H 32, T 32000: the last host ends at the last third octet of the half
    {"a side filled to its last third octet",
     12800,
     400,
     0.4,
     1,
     "10.1.0.0",
     32000,
     {{31000, "10.1.124.1/22"}, {31999, "10.1.127.250/22"}}},
};

// A failing side: the text, and no array.
struct FailCase {
    const char *name;
    double peak;
    double hostLoad;
    double agentLoad;
    int perAddr;
    const char *error;
};

// A half has 128 third octets of 250 addresses, 32000 in all. 12801 / 400 rounds up to 33 hosts,
// and 33 * 4 = 132 octets do not fit. The last row would not fit either (100 hosts of 10000
// addresses), yet it expects the text about agents, so the number of agents is checked before the
// room in the half.
const std::vector<FailCase> TheRobotFailures = {
    // H 33, F 4: host 32 would start at third octet 128
    {"one host too many for the half", 12801, 400, 0.4, 1, "request rate too high"},
    {"a peak rate far beyond the half", 40000, 400, 0.4, 1, "request rate too high"},
    // A 40000 > 32000
    {"a host needing more than a half", 400, 400, 0.01, 1, "not enough IP addresses"},
    // T 10^9 agents
    {"agents beyond any memory", 1000000, 10000, 0.001, 1000, "too many agents?"},
};

// Fills in what the computation reads from the bench. agents_per_addr is a member of the scheme,
// not of the bench, so callers set it separately.
void setSide(SchemeBench &b, const char *side, const double peak, const double hostLoad,
             const double agentLoad, const char *mask) {
    b.peak(peak);
    b.loads(side, hostLoad, agentLoad);
    b.mask(side, mask);
}

// Runs robotAddrs with std::clog diverted and drops what was logged: a mask with a subnet of its
// own, such as the /16 row, draws a warning for each address, which would be thousands of lines.
// The error text comes back through the last parameter.
Addrs robotsOf(VerFourAsSym &as, SchemeBench &b, String &error) {
    std::ostringstream warnings;
    std::streambuf *const logBuf = std::clog.rdbuf(warnings.rdbuf());
    Addrs addrs;
    error = as.robotAddrs(b.bench, addrs);
    // The old buffer has to be back before this function returns, because the stream that owns the
    // temporary one is destroyed here.
    std::clog.rdbuf(logBuf);
    return addrs;
}

TEST(VerFourAsSym, RobotsFillHostBlocksOnTheClientSide) {
    for (const SideCase &c : TheRobotCases) {
        SCOPED_TRACE(c.name);
        SchemeBench b;
        setSide(b, "client", c.peak, c.hostLoad, c.agentLoad, c.mask);
        Kestrel4AsSym as;
        setAgentsPerAddr(as, c.perAddr);
        String error;
        const Addrs addrs = robotsOf(as, b, error);
        EXPECT_FALSE(error) << error;
        expectAddrs(addrs.get(), c.count, c.samples);
    }
}

TEST(VerFourAsSym, RobotsRefuseSidesBeyondTheHalf) {
    for (const FailCase &c : TheRobotFailures) {
        SCOPED_TRACE(c.name);
        SchemeBench b;
        setSide(b, "client", c.peak, c.hostLoad, c.agentLoad, "10.1.0.0");
        Kestrel4AsSym as;
        setAgentsPerAddr(as, c.perAddr);
        String error;
        const Addrs addrs = robotsOf(as, b, error);
        EXPECT_EQ(error, String(c.error));
        EXPECT_FALSE(addrs);
    }
}

// The three schemes share the robots' computation.
TEST(VerFourAsSym, EverySchemeComputesRobotsAlike) {
    // The row with two agents per address, so that each scheme's own agents_per_addr member has to
    // take effect.
    const SideCase &c = TheRobotCases[1];
    for (const auto &scheme : TheSchemes) {
        SCOPED_TRACE(scheme.first);
        SchemeBench b;
        setSide(b, "client", c.peak, c.hostLoad, c.agentLoad, c.mask);
        const auto as = scheme.second();
        setAgentsPerAddr(*as, c.perAddr);
        String error;
        const Addrs addrs = robotsOf(*as, b, error);
        EXPECT_FALSE(error) << error;
        expectAddrs(addrs.get(), c.count, c.samples);
    }
}

// Kestrel4As and Saltire4As put servers and proxies in the upper half.
TEST(VerFourAsSym, ServersAndProxiesTakeTheUpperHalfOfTheirSides) {
    struct UpperCase {
        const char *name;
        const char *side;
        double peak;
        const char *mask;
        int count;
        AddrSamples samples;
        // nullptr marks a row that succeeds; otherwise the exact text is expected and count and
        // samples are not looked at.
        const char *error;
    };
    const std::vector<UpperCase> cases = {
        {"servers of the bench of three hosts",
         "server",
         1200,
         "10.2.0.0",
         3000,
         {{0, "10.2.128.1/22"},
          {999, "10.2.131.250/22"},
          {1000, "10.2.132.1/22"},
          {2999, "10.2.139.250/22"}},
         nullptr},
        {"servers up to third octet 255",
         "server",
         12800,
         "10.2.0.0",
         32000,
         {{31000, "10.2.252.1/22"}, {31999, "10.2.255.250/22"}},
         nullptr},
        {"servers one host beyond 255",
         "server",
         12801,
         "10.2.0.0",
         0,
         {},
         "request rate too high"},
        {"proxies",
         "proxy",
         1200,
         "10.3.0.0:3128",
         3000,
         {{0, "10.3.128.1:3128/22"}, {2999, "10.3.139.250:3128/22"}},
         nullptr},
    };
    // Leaves out Tamber4As, whose servers are the hosts listed in server_side.hosts and are not
    // computed from loads and mask.
    const std::vector<std::pair<const char *, MakeScheme>> schemes(TheSchemes.begin(),
                                                                   TheSchemes.begin() + 2);
    for (const auto &scheme : schemes) {
        for (const UpperCase &c : cases) {
            SCOPED_TRACE(std::string(scheme.first) + ": " + c.name);
            SchemeBench b;
            // a client side unlike the others shows that it is not the one read
            setSide(b, "client", c.peak, 40, 0.1, "10.9.0.0");
            // The peak rate belongs to the whole bench and was set along with the client side;
            // just the loads and the mask differ from side to side. Had the client side been read,
            // the addresses would start with 10.9 and have a /23, as 40 / 0.1 is 400 agents per
            // host.
            b.loads(c.side, 400, 0.4);
            b.mask(c.side, c.mask);
            const auto as = scheme.second();
            setAgentsPerAddr(*as, 1);
            Addrs addrs;
            // Both calls have the same form, so the row's side name alone picks which one is made.
            const String error = std::string(c.side) == "server" ? as->serverAddrs(b.bench, addrs)
                                                                 : as->proxyAddrs(b.bench, addrs);
            if (c.error) {
                EXPECT_EQ(error, String(c.error));
                EXPECT_FALSE(addrs);
                continue;
            }
            EXPECT_FALSE(error) << error;
            expectAddrs(addrs.get(), c.count, c.samples);
        }
    }
}

// Each address computed is warned about when the mask's subnet differs.
TEST(VerFourAsSym, MaskSubnetDifferingFromTheComputedOneIsWarnedAbout) {
    struct WarnCase {
        const char *mask;
        int perAddr;
        // The number of array items, one per agent, not the number of different addresses.
        int items;
        const char *line; // nullptr: no warning
    };
    // H 1, A 1000: F 4 (/22) for one agent per address, F 2 (/23) for two
    const std::vector<WarnCase> cases = {
        {"10.1.0.0/16", 1, 1000,
         "bench.wkx:7: warning: subnet in side's addr_mask (/16) differs from computed subnet "
         "(/22); using /16"},
        {"10.1.0.0/16", 2, 1000,
         "bench.wkx:7: warning: subnet in side's addr_mask (/16) differs from computed subnet "
         "(/23); using /16"},
        {"10.1.0.0/22", 1, 1000, nullptr},
        {"10.1.0.0", 1, 1000, nullptr},
    };
    for (const WarnCase &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " with " + std::to_string(c.perAddr));
        SchemeBench b;
        setSide(b, "client", 400, 400, 0.4, c.mask);
        Kestrel4AsSym as;
        setAgentsPerAddr(as, c.perAddr);
        std::ostringstream warnings;
        std::streambuf *const logBuf = std::clog.rdbuf(warnings.rdbuf());
        Addrs addrs;
        const String error = as.robotAddrs(b.bench, addrs);
        // Restored ahead of the ASSERT lines: these leave the test at once on failure, and
        // std::clog would go on pointing at a destroyed buffer.
        std::clog.rdbuf(logBuf);
        ASSERT_FALSE(error) << error;
        ASSERT_EQ(addrs->count(), c.items);

        std::istringstream lines(warnings.str());
        std::string line;
        int count = 0;
        int unexpected = 0;
        while (std::getline(lines, line)) {
            // A row that expects no warning treats every logged line as unexpected.
            if (!c.line || line != c.line) {
                // Just the first wrong line is printed in full, since a changed text would
                // otherwise give up to 1000 failures; the total is checked after the loop.
                if (!unexpected++)
                    ADD_FAILURE() << "line " << count << ": " << line;
            }
            ++count;
        }
        EXPECT_EQ(unexpected, 0);
        // With two agents per address, 1000 items share 500 addresses and 500 warnings are
        // expected, so the warning goes with the address and not with the agent.
        const int addresses = c.items / c.perAddr;
        EXPECT_EQ(count, c.line ? addresses : 0);
    }
}

// The checks in the order they are made; each row spoils one thing of a good side.
TEST(VerFourAsSym, IncompleteSidesAreRefusedInOrder) {
    // One text covers missing, zero, negative, NaN and infinite numbers, so the rows that expect
    // it cannot tell which of the four values was refused.
    const char *const loadsText =
        "peak_req_rate, max_host_load, max_agent_load or agents_per_addr not set";
    struct SpoilCase {
        const char *name;
        // Gets the scheme as well as the bench, because agents_per_addr lives in the scheme.
        std::function<void(SchemeBench &, AddrSchemeSym &)> spoil;
        const char *error;
    };
    const std::vector<SpoilCase> cases = {
        {"no client side", [](SchemeBench &b, AddrSchemeSym &) { b.unset("client_side"); },
         "bench side is not specified"},
        {"no mask", [](SchemeBench &b, AddrSchemeSym &) { b.unset("client_side.addr_mask"); },
         "addr_mask not set"},
        {"no mask and no loads",
         [](SchemeBench &b, AddrSchemeSym &as) {
             // Mask and loads are all missing here, and the expected text is the one about the
             // mask; this row fixes that the mask is checked before the loads.
             b.unset("client_side.addr_mask");
             b.unset("peak_req_rate");
             b.unset("client_side.max_agent_load");
             setMember(as, "agents_per_addr", nullptr);
         },
         "addr_mask not set"},
        {"a mask naming a host",
         [](SchemeBench &b, AddrSchemeSym &) { b.mask("client", "bench.lab"); },
         "addr_mask must be a dotted IPv4 address"},
        {"a mask octet beyond 255",
         [](SchemeBench &b, AddrSchemeSym &) { b.mask("client", "10.300.0.0"); },
         "addr_mask must be a dotted IPv4 address"},
        {"a mask of two octets", [](SchemeBench &b, AddrSchemeSym &) { b.mask("client", "10.1"); },
         "addr_mask must be a dotted IPv4 address"},
        // the subnet member set apart from the address text
        {"a mask subnet beyond 32 bits",
         [](SchemeBench &b, AddrSchemeSym &) {
             // Replaces the subnet alone and leaves the address text valid, so that the refusal
             // can come from nothing but the range check; 99 lies above it and the next row's 0
             // below it.
             setMember(b.bench, "client_side.addr_mask.subnet", std::make_unique<WkxIntSym>(99));
         },
         "addr_mask subnet must be 1 to 32 bits"},
        {"a mask subnet of 0 bits",
         [](SchemeBench &b, AddrSchemeSym &) {
             setMember(b.bench, "client_side.addr_mask.subnet", std::make_unique<WkxIntSym>(0));
         },
         "addr_mask subnet must be 1 to 32 bits"},
        {"no peak rate", [](SchemeBench &b, AddrSchemeSym &) { b.unset("peak_req_rate"); },
         loadsText},
        {"no host load",
         [](SchemeBench &b, AddrSchemeSym &) { b.unset("client_side.max_host_load"); }, loadsText},
        {"no agent load",
         [](SchemeBench &b, AddrSchemeSym &) { b.unset("client_side.max_agent_load"); }, loadsText},
        {"no agents_per_addr",
         [](SchemeBench &, AddrSchemeSym &as) { setMember(as, "agents_per_addr", nullptr); },
         loadsText},
        {"zero agent load", [](SchemeBench &b, AddrSchemeSym &) { b.loads("client", 400, 0); },
         loadsText},
        {"zero agents_per_addr", [](SchemeBench &, AddrSchemeSym &as) { setAgentsPerAddr(as, 0); },
         loadsText},
        {"negative agents_per_addr",
         [](SchemeBench &, AddrSchemeSym &as) { setAgentsPerAddr(as, -2); }, loadsText},
        {"zero host load", [](SchemeBench &b, AddrSchemeSym &) { b.loads("client", 0, 0.4); },
         loadsText},
        {"zero peak rate", [](SchemeBench &b, AddrSchemeSym &) { b.peak(0); }, loadsText},
        {"a NaN peak rate", [](SchemeBench &b, AddrSchemeSym &) { b.peak(std::nan("")); },
         loadsText},
        {"an infinite agent load",
         [](SchemeBench &b, AddrSchemeSym &) { b.loads("client", 400, HUGE_VAL); }, loadsText},
        {"an infinite host load",
         [](SchemeBench &b, AddrSchemeSym &) { b.loads("client", HUGE_VAL, 0.4); }, loadsText},
    };
    for (const auto &scheme : TheSchemes) {
        for (const SpoilCase &c : cases) {
            SCOPED_TRACE(std::string(scheme.first) + ": " + c.name);
            SchemeBench b;
            // A side that would succeed as it stands, with the numbers of the three-host bench, so
            // that an error can be put down to the row's spoiling.
            setSide(b, "client", 1200, 400, 0.4, "10.1.0.0");
            const auto as = scheme.second();
            setAgentsPerAddr(*as, 1);
            // Has to come after the whole setup: some rows overwrite the agents_per_addr of 1 set
            // just above, and an earlier call would be undone.
            c.spoil(b, *as);
            Addrs addrs;
            EXPECT_EQ(as->robotAddrs(b.bench, addrs), String(c.error));
            // An error never comes with a partly filled array.
            EXPECT_FALSE(addrs);
        }
    }
}

} // namespace
