// What an agent reads from its configuration record, without depending on the language.
#ifndef TYXA_RUNTIME_AGENTCFG_H
#define TYXA_RUNTIME_AGENTCFG_H

#include "base/UniqId.h"
#include "xstd/SockOpt.h"
#include "xstd/String.h"

class RndDistr;

// The application fills it from the agent's record; members the record does not give stay empty.
struct AgentCfg {
    String kind;
    UniqId world;
    RndDistr *xactThink = nullptr; // shared with the record, which keeps it for the run
    SockOpt sockOpt;               // the socket record's nagle and linger_tout
};

#endif
