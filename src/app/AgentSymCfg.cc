#include "app/AgentSymCfg.h"

#include "wkx/SocketSym.h"
#include "xstd/Assert.h"

AgentSymCfg::AgentSymCfg(const AgentSym &aSym, const NetAddr &anAddr) : theAddr(anAddr) {
    std::unique_ptr<SynSym> copy = aSym.clone(aSym.type());
    theSym.reset(dynamic_cast<AgentSym *>(copy.get()));
    Assert(theSym);
    copy.release();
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
    return sock && sock->nagle(on);
}

bool AgentSymCfg::lingerTout(Time &tout) const {
    const SocketSym *sock = theSym->socket();
    return sock && sock->lingerTout(tout);
}
