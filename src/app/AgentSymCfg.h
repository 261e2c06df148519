// An agent to create: its configuration record, read through the runtime's AgentCfg, and
// the local address it runs on.
#ifndef TYXA_APP_AGENTSYMCFG_H
#define TYXA_APP_AGENTSYMCFG_H

#include "runtime/AgentCfg.h"
#include "wkx/AgentSym.h"
#include "xstd/NetAddr.h"

#include <memory>

// Keeps a copy of the record that shares its members, so what the agent points
// into outlives the interpreter's lists.
class AgentSymCfg : public AgentCfg {
public:
    // one copy serves every address of a record: its members may list thousands of them
    static std::shared_ptr<const AgentSym> Copy(const AgentSym &aSym);

    AgentSymCfg(const AgentSym &aSym, const NetAddr &anAddr);
    AgentSymCfg(std::shared_ptr<const AgentSym> aCopy, const NetAddr &anAddr);

    const AgentSym &sym() const { return *theSym; }
    const NetAddr &addr() const { return theAddr; }

    String kind() const override;
    UniqId world() const override;
    RndDistr *xactThink() const override;
    bool nagle(bool &on) const override;
    bool lingerTout(Time &tout) const override;

protected:
    std::shared_ptr<const AgentSym> theSym;
    NetAddr theAddr;
};

#endif
