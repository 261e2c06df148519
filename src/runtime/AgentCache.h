// The object cache an agent may keep. The runtime only holds it for the agent; the program
// that attaches one knows its kind and works with that.
#ifndef TYXA_RUNTIME_AGENTCACHE_H
#define TYXA_RUNTIME_AGENTCACHE_H

class AgentCache {
public:
    virtual ~AgentCache() = 0;
};

#endif
