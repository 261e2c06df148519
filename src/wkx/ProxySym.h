// The agent of the proxy program: the "Proxy" record.
#ifndef TYXA_WKX_PROXYSYM_H
#define TYXA_WKX_PROXYSYM_H

#include "wkx/AgentSym.h"
#include "xstd/String.h"

#include <memory>

class CacheSym;
class RobotSym;
class ServerSym;

// Members after the agent's: client (Robot), server (Server), cache (Cache,
// default an empty record).
class ProxySym : public AgentSym {
public:
    ProxySym();
    ProxySym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Proxy", besides what an agent accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // null when unset
    RobotSym *client() const;
    ServerSym *server() const;
    // an undefined cache ends the run with a configuration error
    CacheSym *cache() const;
};

#endif
