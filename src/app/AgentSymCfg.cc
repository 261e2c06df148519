/*
 * Detaches an agent's settings from the interpreter by cloning its record, then reads the runtime
 * settings from that shared clone.
 */
#include "app/AgentSymCfg.h"

#include "wkx/SocketSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

#include <utility>

std::shared_ptr<const AgentSym> AgentSymCfg::Copy(const AgentSym &aSym) {
    std::unique_ptr<SynSym> copy = aSym.clone(aSym.type());
    std::shared_ptr<const AgentSym> agent(symAs<AgentSym>(copy.get(), aSym.type()));
    Assert(agent);
    // Both pointers hold the clone until here; without the release it would be deleted twice.
    copy.release();
    return agent;
}

AgentSymCfg::AgentSymCfg(const AgentSym &aSym, const NetAddr &anAddr)
    : AgentSymCfg(Copy(aSym), anAddr) {}

AgentSymCfg::AgentSymCfg(std::shared_ptr<const AgentSym> aCopy, const NetAddr &anAddr)
    : theSym(std::move(aCopy)), theAddr(anAddr) {
    Assert(theSym);
}

AgentCfg AgentSymCfg::agentCfg() const {
    AgentCfg cfg;
    cfg.kind = theSym->kind();
    cfg.world = theSym->world();
    cfg.xactThink = theSym->xactThink();
    if (const SocketSym *sock = theSym->socket()) {
        bool nagle = false;
        // The option has three states: 1 for on, -1 for off, and the default of AgentCfg when the
        // record is silent.
        if (sock->nagle(nagle))
            cfg.sockOpt.nagle = nagle ? 1 : -1;
        Time linger;
        if (sock->lingerTout(linger))
            cfg.sockOpt.lingerTout = linger;
    }
    return cfg;
}
