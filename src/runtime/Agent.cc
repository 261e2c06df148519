#include "runtime/Agent.h"

#include "runtime/AgentCfg.h"
#include "runtime/Comment.h"
#include "xstd/Assert.h"
#include "xstd/FileScanner.h"
#include "xstd/Rnd.h"
#include "xstd/RndDistr.h"
#include "xstd/SockOpt.h"

#include <ostream>

static int32_t TheLastSeqNo = 0;

Agent::Agent() : theSeqNo(++TheLastSeqNo) {}

Agent::~Agent() = default;

void Agent::configure(const AgentCfg *cfg, const NetAddr &addr, SockOpt &opt) {
    Assert(TheFileScanner);
    Assert(cfg);
    theAddr = addr;
    theKind = cfg->kind;
    theId = cfg->world.counter() > 0 ? cfg->world : UniqId::Create();
    if (!theThinkDistr) {
        theThinkDistr = cfg->xactThink;
        if (theThinkDistr)
            theThinkDistr->rndGen(GetNamedRndGen("agent_xact_think"));
    }
    opt = cfg->sockOpt;
}

void Agent::cache(AgentCache *aCache) {
    Assert(!theCache);
    theCache = aCache;
}

void Agent::start() {
    describe(Comment(2) << "starting ") << endc;
}

std::ostream &Agent::describe(std::ostream &os) const {
    os << (theKind.len() > 0 ? theKind : String("agent"));
    return os << " [" << theSeqNo << " / " << theId << "] on " << theAddr;
}
