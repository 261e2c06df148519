// The interface aliases of a bench side: each real host of the side takes the addresses of
// its share of the side's agents, on the interface that the side's address mask names.
#ifndef TYXA_APP_AGENTALIASES_H
#define TYXA_APP_AGENTALIASES_H

#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <iosfwd>

class LocalAddrs;
class WkxNetAddrSym;

class AgentAliases {
public:
    // sideName names the bench side ("client", "server" or "proxy"), agentType its agents
    AgentAliases(const String &sideName, const String &agentType);

    // Whether the configuration asks for aliases and can have them; writes why not.
    bool plan(std::ostream &reason);
    // Replaces the aliases of every real host in lclAddrs, after a plan. No local host
    // among them ends the run with a configuration error, as does a failed alias.
    void make(const LocalAddrs &lclAddrs);

private:
    // the aliases of the real host k; their number
    int makeHostAliases(int k);

    String theSideName;
    String theAgentType;
    Array<NetAddr> theHostAddrs;                // of the side's real hosts
    Array<const WkxNetAddrSym *> theAgentAddrs; // of every agent of the type
    const WkxNetAddrSym *theAddrMask = nullptr; // of the side
    int theAgentsPerHost = 0;
};

#endif
