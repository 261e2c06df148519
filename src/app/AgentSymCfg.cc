/*
 * Serves an agent's settings from a shared copy of its record; socket options go through the
 * record's socket member, which may be null.
 */
#include "app/AgentSymCfg.h"

#include "wkx/SocketSym.h"
#include "xstd/Assert.h"

#include <utility>

std::shared_ptr<const AgentSym> AgentSymCfg::Copy(const AgentSym &aSym) {
    std::unique_ptr<SynSym> copy = aSym.clone(aSym.type());
    // The shared pointer takes the cast result while the unique one still owns the clone;
    // release() then leaves a single owner.
    std::shared_ptr<const AgentSym> agent(dynamic_cast<AgentSym *>(copy.get()));
    Assert(agent);
    copy.release();
    return agent;
}

AgentSymCfg::AgentSymCfg(const AgentSym &aSym, const NetAddr &anAddr)
    : AgentSymCfg(Copy(aSym), anAddr) {}

AgentSymCfg::AgentSymCfg(std::shared_ptr<const AgentSym> aCopy, const NetAddr &anAddr)
    : theSym(std::move(aCopy)), theAddr(anAddr) {
    Assert(theSym);
}

String AgentSymCfg::kind() const {
    return theSym->kind();
}

UniqId AgentSymCfg::world() const {
    return theSym->world();
}

RndDistr *AgentSymCfg::xactThink() const {
    return theSym->xactThink();
}

bool AgentSymCfg::nagle(bool &on) const {
    const SocketSym *sock = theSym->socket();
    // Without a socket record the answer is false and the caller's value stays untouched.
    return sock && sock->nagle(on);
}

bool AgentSymCfg::lingerTout(Time &tout) const {
    const SocketSym *sock = theSym->socket();
    return sock && sock->lingerTout(tout);
}
