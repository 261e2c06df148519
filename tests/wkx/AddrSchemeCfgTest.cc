// Address schemes as a configuration uses them: the language functions and their refusals.
#include "WkxSemxTestUtil.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using wkxtest::Parsed;
using wkxtest::SemxTest;

// A bench on lines 1 to 6, then the scheme on line 7 and the call on line 8.
std::string config(const std::string &peak, const std::string &loads, const std::string &mask,
                   const std::string &scheme, const std::string &call) {
    // The refusals below quote cfg.wkx:8, so an extra line here, or a line break inside the
    // scheme, would move the call and break the expected texts. Only the client side takes the
    // mask argument, which is why the bad-mask cases call robotAddrs().
    std::ostringstream os;
    os << "Bench B = {\n"
       << "    peak_req_rate = " << peak << ";\n"
       << "    client_side = { " << loads << " addr_mask = '" << mask << "'; };\n"
       << "    server_side = { " << loads << " addr_mask = '10.2.0.0'; };\n"
       << "    proxy_side = { " << loads << " addr_mask = '10.3.0.0'; };\n"
       << "};\n"
       << scheme << "\n"
       << "addr[] a = " << call << ";\n";
    return os.str();
}

// With a peak of 1200/sec these loads give 1200 / 400 = 3 hosts, each with 400 / 0.4 = 1000
// agents.
const char *const ThePartLoads = "max_host_load = 400/sec; max_agent_load = 0.4/sec;";
const char *const TheKestrel = "Kestrel4As s = { agents_per_addr = 1; };";
const char *const TheSaltire3 = "Saltire3As s;";

// Three hosts of 1000 agents: third octets 0-11 (/22) with the -4 schemes;
// 1-12 for the -3 robots, 129-134 with fourth octets 1-134 for its servers.
TEST_F(SemxTest, SchemesComputeTheBenchAddresses) {
    struct ValueCase {
        const char *scheme;
        const char *call;
        const char *printed;
    };
    // With one agent per address, 3000 agents fill 3000 / 250 = 12 third octets: 0-11 for robots,
    // 128-139 for servers and proxies. The -3 servers get a block of 6 * 134 = 804 addresses
    // instead, so their fourth octet stops at 134.
    const std::vector<ValueCase> cases = {
        {TheKestrel, "robotAddrs(s, B)", "['10.1.0-11.1-250/22']"},
        {TheKestrel, "serverAddrs(s, B)", "['10.2.128-139.1-250/22']"},
        {TheKestrel, "proxyAddrs(s, B)", "['10.3.128-139.1-250/22']"},
        {TheSaltire3, "robotAddrs(s, B)", "['10.1.1-12.1-250']"},
        {TheSaltire3, "serverAddrs(s, B)", "['10.2.129-134.1-134']"},
    };
    for (const ValueCase &c : cases) {
        // Each text declares B, s and a again, so the state left by the previous parse is reset
        // first.
        WkxSemx::Reset();
        Parsed parsed(config("1200/sec", ThePartLoads, "10.1.0.0", c.scheme, c.call));
        EXPECT_EQ(parsed.value("a"), c.printed) << c.scheme << " " << c.call;
    }
}

// A scheme never computes an octet beyond 255: the configuration stops instead.
TEST_F(SemxTest, SchemesRefuseAddressesBeyondTheOctets) {
    struct RefusalCase {
        const char *name;
        std::string text;
        const char *stderrText;
    };
    // The rates are chosen around the octet limits. 40000/sec means 100 hosts and 100000 robots,
    // or 400 third octets, far more than the 128 of the lower half. For servers, 12800/sec would
    // need 32000 addresses and exactly fill 128 to 255; 12801/sec needs more than 32000 and runs
    // over. In the -3 case, 40500 / 250 = 162 third octets, counted from 129, end at 290.
    const std::vector<RefusalCase> cases = {
        {"-4 robots beyond the lower half",
         config("40000/sec", ThePartLoads, "10.1.0.0", TheKestrel, "robotAddrs(s, B)"),
         "cfg.wkx:8: robotAddrs() call failed: request rate too high\n"},
        {"-4 servers beyond third octet 255",
         config("12801/sec", ThePartLoads, "10.1.0.0", TheKestrel, "serverAddrs(s, B)"),
         "cfg.wkx:8: serverAddrs() call failed: request rate too high\n"},
        // 40500 servers need third octets 129 to 290
        {"-3 servers beyond third octet 255",
         config("400000/sec", "max_host_load = 400000/sec; max_agent_load = 1/sec;", "10.1.0.0",
                TheSaltire3, "serverAddrs(s, B)"),
         "cfg.wkx:8: serverAddrs() call failed: request rate too high\n"},
        {"a mask octet beyond 255",
         config("1200/sec", ThePartLoads, "10.300.0.0", TheKestrel, "robotAddrs(s, B)"),
         "cfg.wkx:8: robotAddrs() call failed: addr_mask must be a dotted IPv4 address\n"},
        {"a mask naming a host",
         config("1200/sec", ThePartLoads, "bench.lab", TheSaltire3, "robotAddrs(s, B)"),
         "cfg.wkx:8: robotAddrs() call failed: addr_mask must be a dotted IPv4 address\n"},
    };
    for (const RefusalCase &c : cases)
        EXPECT_CFG_ERROR(c.text, c.stderrText) << c.name;
}

} // namespace
