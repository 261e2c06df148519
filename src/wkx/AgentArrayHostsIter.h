// Walks the (agent, host address) pairs of the agents of one type.
#ifndef TYXA_WKX_AGENTARRAYHOSTSITER_H
#define TYXA_WKX_AGENTARRAYHOSTSITER_H

#include "wkx/HostsBasedIter.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <memory>

class AgentSym;
class SynSym;

// Agents that are not a typeName are skipped whole. The agents belong to the
// caller and must outlive the iterator.
class AgentArrayHostsIter : public HostsBasedIter {
public:
    AgentArrayHostsIter(const Array<std::unique_ptr<SynSym>> &agents, const Filter *filter,
                        const String &aTypeName);

    // the current agent as a typeName
    AgentSym *typedAgent() const;

protected:
    bool accept(const HostsBasedSym &agent, const NetAddr &host) const override;
    HostsBasedSym *agentAt(int idx) const override;
    int agentCount() const override;

private:
    Array<SynSym *> theAgents;
    String theTypeName;
};

#endif
