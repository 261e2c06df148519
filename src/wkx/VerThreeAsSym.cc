/*
 * Describes the agents of a side as one address range and expands it into an array. addresses()
 * derives the host count from the peak rate, then the agents, then the third and fourth octets
 * needed, and hands these to rangeText(), whose text is parsed and expanded. Errors come back as
 * text before addrs is assigned; success is an empty string.
 */
#include "wkx/VerThreeAsSym.h"

#include "wkx/BenchSideSym.h"
#include "wkx/BenchSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrRange.h"
#include "wkx/WkxNetAddrSym.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"

namespace {

// third-octet values of one half: robots 1 to 127, servers 129 to 255
constexpr int TheMaxThirds = 127;

} // namespace

String VerThreeAsSym::addresses(BenchSideSym *const side, const int offset, Addrs &addrs) const {
    if (!side)
        return "bench side is not configured";
    const WkxNetAddrSym *const mask = side->addrMaskSym();
    if (!mask)
        return "address mask is not set";
    if (const char *const fault = maskFault(*mask))
        return fault;
    Assert(side->bench());

    // zero, infinite or NaN loads would make the host count meaningless
    double peakRate = 0;
    double hostLoad = 0;
    double agentLoad = 0;
    if (!side->bench()->peakReqRate(peakRate) || !side->maxHostLoad(hostLoad) ||
        !side->maxAgentLoad(agentLoad) || !positive(peakRate) || !positive(hostLoad) ||
        !positive(agentLoad))
        return "peak_req_rate, max_host_load, or max_agent_load not set";

    const double hosts = nearestMultiple(peakRate, hostLoad);
    const double robots = agentCount(hosts, peakRate, agentLoad);
    // Servers are sized from the robots, not directly from the request rate: a tenth of them plus
    // 500, so 1000 robots put 600 into agentCount().
    const double agents = offset == 0 ? robots : agentCount(hosts, 0.1 * robots + 500, 1.0);
    const double thirds = agentCount(hosts, agents, 250.0);
    if (thirds > TheMaxThirds)
        return "request rate too high";
    const double fourths = nearestMultiple(agents, thirds);

    WkxNetAddrRange range;
    const String text =
        rangeText(*mask, offset + 1, static_cast<int>(thirds), 1, static_cast<int>(fourths));
    const bool parsed = range.parse(text);
    Assert(parsed);
    addrs = range.toArraySym();
    Assert(addrs);
    return String();
}
