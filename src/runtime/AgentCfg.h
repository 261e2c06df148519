// What an agent reads from its configuration record, without depending on the language.
#ifndef TYXA_RUNTIME_AGENTCFG_H
#define TYXA_RUNTIME_AGENTCFG_H

#include "base/UniqId.h"
#include "xstd/String.h"
#include "xstd/Time.h"

class RndDistr;

// The application implements it over the agent's record.
class AgentCfg {
public:
    virtual ~AgentCfg();

    // unset when the record has none
    virtual String kind() const = 0;
    // cleared when unset
    virtual UniqId world() const = 0;
    // the think-time distribution, shared with the record; null when unset
    virtual RndDistr *xactThink() const = 0;
    // the socket record's members; false when unset
    virtual bool nagle(bool &on) const = 0;
    virtual bool lingerTout(Time &tout) const = 0;
};

#endif
