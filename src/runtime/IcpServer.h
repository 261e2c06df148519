// The ICP responder: answers queries from the cache attached to it.
#ifndef TYXA_RUNTIME_ICPSERVER_H
#define TYXA_RUNTIME_ICPSERVER_H

#include "runtime/IcpBase.h"

class IcpCache;

// Without a cache every query is denied.
class IcpServer : virtual public IcpBase {
public:
    // once
    void cache(const IcpCache *aCache);

    void noteQuery(const IcpMsg &msg) override;
    int logCat() const override;

private:
    const IcpCache *theCache = nullptr;
};

#endif
