/*
 * Supplies the caller's agents to the base iterator through agentAt() and agentCount(), and
 * narrows its accept() to one agent type.
 */
#include "wkx/AgentArrayHostsIter.h"

#include "wkx/AgentSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

AgentArrayHostsIter::AgentArrayHostsIter(const Array<std::unique_ptr<SynSym>> &agents,
                                         const Filter *const filter, const String &aTypeName)
    : theTypeName(aTypeName) {
    for (int i = 0; i < agents.count(); ++i)
        theAgents.append(agents[i].get());
    // This must follow the filling of theAgents. Called from this constructor, start() also
    // reaches the overrides below, which it would not from the base constructor.
    start(filter);
}

AgentSym *AgentArrayHostsIter::typedAgent() const {
    Assert(!eof());
    return symAs<AgentSym>(theAgents[agentIdx()], theTypeName);
}

bool AgentArrayHostsIter::accept(const HostsBasedSym &agent, const NetAddr &host) const {
    return agent.isA(theTypeName) && HostsBasedIter::accept(agent, host);
}

HostsBasedSym *AgentArrayHostsIter::agentAt(const int idx) const {
    return symAs<HostsBasedSym>(theAgents[idx], "HostsBased");
}

int AgentArrayHostsIter::agentCount() const {
    return theAgents.count();
}
