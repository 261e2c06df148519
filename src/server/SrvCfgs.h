// The SrvCfg of every Server record, made on demand.
#ifndef TYXA_SERVER_SRVCFGS_H
#define TYXA_SERVER_SRVCFGS_H

#include "server/SrvCfg.h"
#include "xstd/Global.h"

#include <memory>
#include <utility>
#include <vector>

class SrvCfgs {
public:
    // the configuration of the record, configured at its first request
    SrvCfg *get(const ServerSym &sym);

private:
    std::vector<std::pair<const ServerSym *, std::unique_ptr<SrvCfg>>> theCfgs;
};

extern Global<SrvCfgs> TheSrvCfgs;
static GlobalUse TheSrvCfgsUse(TheSrvCfgs);

#endif
