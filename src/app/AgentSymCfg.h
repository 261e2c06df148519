// An agent to create: its configuration record and the local address it runs on.
#ifndef TYXA_APP_AGENTSYMCFG_H
#define TYXA_APP_AGENTSYMCFG_H

#include "runtime/AgentCfg.h"
#include "wkx/AgentSym.h"
#include "xstd/NetAddr.h"

#include <memory>

// Keeps a copy of the record that shares its members, so what the agent points
// into outlives the interpreter's lists.
class AgentSymCfg {
public:
    // one copy serves every address of a record: its members may list thousands of them
    static std::shared_ptr<const AgentSym> Copy(const AgentSym &aSym);

    AgentSymCfg(const AgentSym &aSym, const NetAddr &anAddr);
    AgentSymCfg(std::shared_ptr<const AgentSym> aCopy, const NetAddr &anAddr);

    const AgentSym &sym() const { return *theSym; }
    const NetAddr &addr() const { return theAddr; }
    // the same for every address that shares the copy of the record
    const void *recordId() const { return theSym.get(); }

    // what every agent reads from its record
    AgentCfg agentCfg() const;

protected:
    std::shared_ptr<const AgentSym> theSym;
    NetAddr theAddr;
};

#endif
