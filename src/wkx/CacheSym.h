// The object cache of the proxy program: the "Cache" record.
#ifndef TYXA_WKX_CACHESYM_H
#define TYXA_WKX_CACHESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/BigSize.h"
#include "xstd/String.h"

#include <memory>

// Members: capacity (size), icp_port (int).
class CacheSym : public WkxRecSym {
public:
    CacheSym();
    CacheSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Cache", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    bool capacity(BigSize &cap) const;
    bool icpPort(int &port) const;
};

#endif
