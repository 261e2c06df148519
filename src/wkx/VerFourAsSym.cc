/*
 * Turns the load settings of a bench side into a list of agent addresses, host by host. robots()
 * passes the client side and offset 0 to addresses(), which checks the settings, sizes the block
 * of one host, derives the numbers of hosts and agents, and then fills the blocks in order. A
 * failure is returned as a text and leaves addrs untouched; an empty string means success.
 */
#include "wkx/VerFourAsSym.h"

#include "wkx/BenchSideSym.h"
#include "wkx/BenchSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrRange.h"
#include "wkx/WkxNetAddrSym.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <algorithm>
#include <memory>

namespace {

// addresses of a host block: fourth octets 1 to TheFourths per third octet
constexpr int TheFourths = 250;
// third-octet values of one half, for the largest host block and for a side
constexpr int TheThirds = 128;
// the most addresses a host block can hold
constexpr double TheMaxHostAddrs = TheThirds * TheFourths;

} // namespace

VerFourAsSym::VerFourAsSym(const String &type) : AddrSchemeSym(type) {
    theRec->add("int", "agents_per_addr");
}

bool VerFourAsSym::agentsPerAddr(int &out) const {
    return getInt("agents_per_addr", out);
}

String VerFourAsSym::robots(Addrs &addrs) const {
    return addresses(benchSide("client"), 0, addrs);
}

String VerFourAsSym::addresses(BenchSideSym *const side, const int offset, Addrs &addrs) const {
    if (!side)
        return "bench side is not specified";
    const WkxNetAddrSym *const mask = side->addrMaskSym();
    if (!mask)
        return "addr_mask not set";
    if (const char *const fault = maskFault(*mask))
        return fault;
    Assert(side->bench());

    // zero, infinite or NaN loads would make the host counts meaningless
    double peakRate = 0;
    double hostLoad = 0;
    double agentLoad = 0;
    int perAddr = 0;
    if (!side->bench()->peakReqRate(peakRate) || !side->maxHostLoad(hostLoad) ||
        !side->maxAgentLoad(agentLoad) || !agentsPerAddr(perAddr) || !positive(peakRate) ||
        !positive(hostLoad) || !positive(agentLoad) || perAddr <= 0)
        return "peak_req_rate, max_host_load, max_agent_load or agents_per_addr not set";

    const double hostAgents = nearestMultiple(hostLoad, agentLoad);
    const double hostAddrs = nearestMultiple(hostAgents, perAddr);
    // This bound also ends the loop below: with at most 32000 addresses the block stops at 128
    // third octets and bits at 17.
    if (hostAddrs < 0 || hostAddrs > TheMaxHostAddrs)
        return "not enough IP addresses";

    // Doubles the block until it holds the host's addresses, taking one bit off the prefix each
    // time: for 600 addresses the room goes from 250 to 500 to 1000, so blockThirds is 4 and bits
    // 22.
    int blockThirds = 1;
    int bits = 24;
    while (blockThirds * TheFourths < hostAddrs) {
        blockThirds *= 2;
        --bits;
    }

    const double hostCount = nearestMultiple(peakRate, hostLoad);
    const double agentTotal = agentCount(hostCount, peakRate, agentLoad);
    // the limit keeps a few numbers of the configuration from exhausting memory
    if (agentTotal > hostCount * hostAddrs * perAddr ||
        agentTotal > WkxNetAddrRange::TheExpansionLimit)
        return "too many agents?";

    const int hosts = static_cast<int>(hostCount);
    const int agents = static_cast<int>(agentTotal);
    const int perHost = agents / hosts;
    auto result = std::make_unique<WkxNetAddrArraySym>();
    for (int host = 0; result->count() < agents; ++host) {
        // Hosts start on block boundaries even if the block before was not filled: with
        // blockThirds 4, host 1 starts at 4 and host 32 would start at 128, which is refused.
        int third = host * blockThirds;
        int fourth = 1;
        for (int hostItems = 0; hostItems < perHost;) {
            if (third >= TheThirds)
                return "request rate too high";
            auto addr = std::make_unique<WkxNetAddrSym>();
            addAddr(*mask, offset + third, fourth, bits, *addr);
            // The last address of a host may serve fewer agents: 7 agents at 3 per address give
            // runs of 3, 3 and 1.
            const int copies = std::min(perAddr, perHost - hostItems);
            for (int i = 1; i < copies; ++i)
                result->addSym(std::make_unique<WkxNetAddrSym>(*addr));
            result->addSym(std::move(addr));
            hostItems += copies;
            if (++fourth > TheFourths) {
                fourth = 1;
                ++third;
            }
        }
    }
    addrs = std::move(result);
    return String();
}
