// Reads an agent's Proxy record: the runtime's cache settings and the records of the
// proxy's robot and server.
#ifndef TYXA_APP_PROXYCFGFILLER_H
#define TYXA_APP_PROXYCFGFILLER_H

#include "runtime/CacheCfg.h"

#include <memory>

class AgentSymCfg;

class ProxyCfgFiller {
public:
    static CacheCfg FillCache(const AgentSymCfg &cfg);
    // the proxy's robot or server on the proxy's address; null when the record has none
    static std::unique_ptr<AgentSymCfg> Robot(const AgentSymCfg &cfg);
    static std::unique_ptr<AgentSymCfg> Server(const AgentSymCfg &cfg);
};

#endif
