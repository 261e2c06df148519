// The base of robots and servers: identity, address, kind, think time and an optional cache.
#ifndef TYXA_RUNTIME_AGENT_H
#define TYXA_RUNTIME_AGENT_H

#include "base/UniqId.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class AgentCache;
struct AgentCfg;
class RndDistr;
class SockOpt;

class Agent {
public:
    // takes the next sequence number of the process, from 1
    Agent();
    Agent(const Agent &) = delete;
    Agent &operator=(const Agent &) = delete;
    virtual ~Agent();

    // Reads the configuration: the agent runs on addr; opt gets the socket settings.
    void configure(const AgentCfg *cfg, const NetAddr &addr, SockOpt &opt);
    // attaches the cache, once; the agent does not own it
    void cache(AgentCache *aCache);

    // Subclasses call it first: announces the agent at console level 2.
    virtual void start() = 0;
    // lgcCltSide or lgcSrvSide
    virtual int logCat() const = 0;
    // "<kind> [<seqNo> / <id>] on <addr>"
    virtual std::ostream &describe(std::ostream &os) const;

    const UniqId &id() const { return theId; }
    int32_t seqNo() const { return theSeqNo; }
    const String &kind() const { return theKind; }
    const NetAddr &addr() const { return theAddr; }
    RndDistr *thinkDistr() const { return theThinkDistr; }
    AgentCache *cache() const { return theCache; }

protected:
    UniqId theId;
    int32_t theSeqNo;
    String theKind;
    NetAddr theAddr;
    RndDistr *theThinkDistr = nullptr; // shared with the configuration
    AgentCache *theCache = nullptr;
};

#endif
