/*
 * Spreads the virtual addresses of a bench side's agents over its real hosts and puts them on a
 * network interface as aliases. Planning collects the host addresses, agent addresses and mask
 * into members and works out an equal share per host; making then reads those members, so it needs
 * a plan that succeeded. Hosts and agents are matched by position: host k serves the k-th run of
 * consecutive agents.
 */
#include "app/AgentAliases.h"

#include "runtime/Comment.h"
#include "runtime/globals.h"
#include "wkx/AgentArrayHostsIter.h"
#include "wkx/BenchSideSym.h"
#include "wkx/BenchSym.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/WkxSemx.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/LocalAddrs.h"
#include "xstd/NetIface.h"

#include <arpa/inet.h>

#include <iostream>

AgentAliases::AgentAliases(const String &sideName, const String &agentType)
    : theSideName(sideName), theAgentType(agentType) {}

bool AgentAliases::plan(std::ostream &reason) {
    const BenchSym *bench = symAs<BenchSym>(WkxSemx::TheBench.get(), "Bench");
    if (!bench) {
        reason << "no bench selected with use()";
        return false;
    }
    const BenchSideSym *side = bench->side(theSideName);
    if (side && !side->hostAddrs(theHostAddrs))
        theHostAddrs.count(0);
    if (theHostAddrs.empty()) {
        reason << "no real host addresses for " << theAgentType << " side specified";
        return false;
    }
    for (AgentArrayHostsIter i(WkxSemx::TheAgents, nullptr, theAgentType); i; ++i) {
        Assert(i.hostSym());
        theAgentAddrs.append(i.hostSym());
    }
    if (theAgentAddrs.empty()) {
        reason << "no " << theAgentType << " agents found";
        return false;
    }
    // side is not null here: without one the host list stays empty and the plan has already ended.
    theAddrMask = side->addrMaskSym();
    if (!theAddrMask) {
        reason << "no address mask for " << theAgentType << " agents";
        return false;
    }
    if (!theAddrMask->ifName()) {
        reason << "no interface name for address mask for " << theAgentType << " agents";
        return false;
    }
    // Both counts are above zero by now, so the division is defined and the share is at least 1,
    // as making asserts. 500 agents on 2 hosts give 250 each; on 3 hosts they leave 2 over and are
    // refused.
    if (theAgentAddrs.count() % theHostAddrs.count() != 0) {
        reason << "the number of virtual agent addresses (" << theAgentAddrs.count()
               << ") is not divisible by the number of "
               << "real host addresess (" << theHostAddrs.count() << ")";
        return false;
    }
    theAgentsPerHost = theAgentAddrs.count() / theHostAddrs.count();
    return true;
}

void AgentAliases::make(const LocalAddrs &lclAddrs) {
    Assert(theAgentsPerHost > 0);
    int made = 0;
    for (int k = 0; k < theHostAddrs.count(); ++k) {
        if (lclAddrs.has(theHostAddrs[k].addrN()))
            made += makeHostAliases(k);
    }
    if (made > 0) {
        Comment(6) << "fyi: created " << made << " agent addresses total" << endc;
        return;
    }
    std::cerr << ThePrgName << ": no specified host addresses match local addresses" << '\n'
              << "host addresses:";
    for (int k = 0; k < theHostAddrs.count(); ++k)
        std::cerr << ' ' << theHostAddrs[k];
    std::cerr << '\n' << "local addresses: ";
    lclAddrs.print(std::cerr) << std::endl;
    exitOnCfgError();
}

int AgentAliases::makeHostAliases(const int k) {
    Assert(theAddrMask);
    const String ifName = theAddrMask->ifName();
    Assert(ifName);
    // Goes by the agents of all hosts, not this host's share: 255 still get /24, 256 get /16. The
    // mask record, then each agent's own address, can replace this default.
    int dfltSubnet = theAgentAddrs.count() <= 255 ? 24 : 16;
    theAddrMask->subnet(dfltSubnet);

    NetIface iface;
    iface.name(ifName);
    if (iface.delAliases() < 0) {
        ReportError();
        std::cerr << ifName << ": error: failed to delete old aliases" << std::endl;
    }
    int aliasCount = 0;
    // With 250 agents per host, host 1 takes agents 250 to 499, while i restarts at 0 as its alias
    // number.
    for (int i = 0; i < theAgentsPerHost && k * theAgentsPerHost + i < theAgentAddrs.count(); ++i) {
        const WkxNetAddrSym &sym = *theAgentAddrs[k * theAgentsPerHost + i];
        int bits = dfltSubnet;
        sym.subnet(bits);
        in_addr mask;
        // A shift by 32 or more is undefined for a 32-bit value, so both ends are handled apart;
        // 24 bits give ~0x000000FF, which is 255.255.255.0.
        mask.s_addr = htonl(bits <= 0 ? 0 : bits >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> bits));
        const NetAddr addr = sym.val();
        if (!iface.addAlias(addr, i, mask)) {
            ReportError();
            std::cerr << ifName << ": error: failed to create new alias (" << addr << "/" << bits
                      << ")" << std::endl;
            exitOnCfgError();
        }
        ++aliasCount;
    }
    AssertExit(aliasCount == theAgentsPerHost);
    return aliasCount;
}
