// The "-3" scheme: one range of third and fourth octets per side, one agent per address.
#include "SchemeBench.h"

#include "wkx/Saltire3AsSym.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Addrs = AddrSchemeSym::Addrs;

// Expected values worked out by hand: H hosts, R robots, N agents of the side,
// G third-octet values, Q fourth-octet values. Both sides carry the same loads.
struct RangeCase {
    // One bench setup and the outcome for one of its sides.
    const char *name;
    // Chooses between serverAddrs() and robotAddrs(); the other side is configured too but not
    // asked for.
    bool servers;
    double peak;
    // The peak rate divided by this gives H: 1200 / 400 = 3.
    double hostLoad;
    // The peak rate divided by this gives R: 1200 / 0.4 = 3000.
    double agentLoad;
    const char *mask;
    // Can exceed the number of agents, because each third octet gets the same number of fourth
    // octets: 801 servers over 6 third octets need 134 each, which makes 804. Not looked at when
    // an error is expected.
    int count; // G x Q
    // Pairs of an index and the address expected there. The fourth octet runs fastest, so with Q
    // 250 index 249 ends one third octet and index 250 starts the next.
    AddrSamples samples;
    // Null when the addresses must be made.
    const char *error;
};

// Robots count third octets from 1 and may reach 127, servers from 129 and may reach 255, so each
// side has room for 127 values. With 250 fourth octets that is 127 x 250 = 31750 addresses; the
// cases sit at that limit and past it on both sides.
const std::vector<RangeCase> TheCases = {
    // H 3, R 3000, G 12, Q 250: 10.1.1-12.1-250
    {"robots of the bench of three hosts",
     false,
     1200,
     400,
     0.4,
     "10.1.0.0",
     3000,
     {{0, "10.1.1.1"}, {249, "10.1.1.250"}, {250, "10.1.2.1"}, {2999, "10.1.12.250"}},
     nullptr},
    // H 3, R 3000, N 801, G 6, Q 134: 10.2.129-134.1-134
    {"servers of the bench of three hosts",
     true,
     1200,
     400,
     0.4,
     "10.2.0.0",
     804,
     {{0, "10.2.129.1"}, {133, "10.2.129.134"}, {134, "10.2.130.1"}, {803, "10.2.134.134"}},
     nullptr},
    {"the mask's port and subnet on every robot",
     false,
     1200,
     400,
     0.4,
     "10.1.0.0:8080/16",
     3000,
     {{0, "10.1.1.1:8080/16"}, {2999, "10.1.12.250:8080/16"}},
     nullptr},
    // H 1, R 31750, G 127, Q 250
    {"robots up to third octet 127",
     false,
     31750,
     31750,
     1,
     "10.1.0.0",
     31750,
     {{31749, "10.1.127.250"}},
     nullptr},
    // R 32000, G 128: robots would reach the servers' half
    {"robots beyond third octet 127",
     false,
     32000,
     32000,
     1,
     "10.1.0.0",
     0,
     {},
     "request rate too high"},
    // H 1, R 312500, N 31750, G 127, Q 250
    {"servers up to third octet 255",
     true,
     312500,
     312500,
     1,
     "10.2.0.0",
     31750,
     {{0, "10.2.129.1"}, {31749, "10.2.255.250"}},
     nullptr},
    // R 400000, N 40500, G 162: third octets 129 to 290
    {"servers beyond third octet 255",
     true,
     400000,
     400000,
     1,
     "10.2.0.0",
     0,
     {},
     "request rate too high"},
};

TEST(Saltire3AsSym, SidesGetOneRangeEach) {
    for (const RangeCase &c : TheCases) {
        SCOPED_TRACE(c.name);
        SchemeBench b;
        b.peak(c.peak);
        // Both sides get equal values, while the peak rate is set once for the whole bench.
        for (const char *side : {"client", "server"}) {
            b.loads(side, c.hostLoad, c.agentLoad);
            b.mask(side, c.mask);
        }
        Saltire3AsSym as;
        Addrs addrs;
        // An empty string means success, which is why the result is tested as a condition further
        // down.
        const String error =
            c.servers ? as.serverAddrs(b.bench, addrs) : as.robotAddrs(b.bench, addrs);
        if (c.error) {
            EXPECT_EQ(error, String(c.error));
            // A refusal must leave the result unset, with no partial range in it.
            EXPECT_FALSE(addrs);
            continue;
        }
        EXPECT_FALSE(error) << error;
        expectAddrs(addrs.get(), c.count, c.samples);
    }
}

// When several settings are missing, the message names the one checked first, so reordering the
// checks in the scheme changes what users see.
TEST(Saltire3AsSym, IncompleteSidesAreRefusedInOrder) {
    // One text covers all three rates, whether missing or unusable, so these cases do not show
    // which of the rates was refused.
    const char *const loadsText = "peak_req_rate, max_host_load, or max_agent_load not set";
    struct SpoilCase {
        const char *name;
        std::function<void(SchemeBench &)> spoil;
        const char *error;
    };
    // Each entry disturbs a bench that is otherwise complete. The NaN entry matters because NaN
    // compares false with everything, so a plain test for "zero or less" would let it through.
    const std::vector<SpoilCase> cases = {
        {"no client side", [](SchemeBench &b) { b.unset("client_side"); },
         "bench side is not configured"},
        {"no mask", [](SchemeBench &b) { b.unset("client_side.addr_mask"); },
         "address mask is not set"},
        {"no mask and no loads",
         [](SchemeBench &b) {
             // With both the mask and a load gone, the mask message must win, which fixes the
             // order of those two checks.
             b.unset("client_side.addr_mask");
             b.unset("client_side.max_host_load");
         },
         "address mask is not set"},
        {"a mask naming a host", [](SchemeBench &b) { b.mask("client", "bench.lab"); },
         "addr_mask must be a dotted IPv4 address"},
        {"a mask octet beyond 255", [](SchemeBench &b) { b.mask("client", "300.1.0.0"); },
         "addr_mask must be a dotted IPv4 address"},
        {"a mask subnet beyond 32 bits",
         [](SchemeBench &b) {
             // Reaches through the dotted key into the mask's own subnet member and sets it to 33,
             // one above the largest accepted value.
             setMember(b.bench, "client_side.addr_mask.subnet", std::make_unique<WkxIntSym>(33));
         },
         "addr_mask subnet must be 1 to 32 bits"},
        {"no peak rate", [](SchemeBench &b) { b.unset("peak_req_rate"); }, loadsText},
        {"no host load", [](SchemeBench &b) { b.unset("client_side.max_host_load"); }, loadsText},
        {"no agent load", [](SchemeBench &b) { b.unset("client_side.max_agent_load"); }, loadsText},
        {"zero agent load", [](SchemeBench &b) { b.loads("client", 400, 0); }, loadsText},
        {"zero host load", [](SchemeBench &b) { b.loads("client", 0, 0.4); }, loadsText},
        {"zero peak rate", [](SchemeBench &b) { b.peak(0); }, loadsText},
        {"a NaN peak rate", [](SchemeBench &b) { b.peak(std::nan("")); }, loadsText},
        // no robot would carry any load: no third octet at all
        {"an infinite agent load", [](SchemeBench &b) { b.loads("client", 400, HUGE_VAL); },
         loadsText},
    };
    for (const SpoilCase &c : cases) {
        SCOPED_TRACE(c.name);
        SchemeBench b;
        // These are the values of the first robot case, which yields 3000 addresses, so any
        // refusal comes from the spoiling alone. Only the client side is filled, as only robots
        // are asked for.
        b.peak(1200);
        b.loads("client", 400, 0.4);
        b.mask("client", "10.1.0.0");
        // Has to follow the settings above, since it removes or overwrites them.
        c.spoil(b);
        Saltire3AsSym as;
        Addrs addrs;
        EXPECT_EQ(as.robotAddrs(b.bench, addrs), String(c.error));
        EXPECT_FALSE(addrs);
    }
}

} // namespace
