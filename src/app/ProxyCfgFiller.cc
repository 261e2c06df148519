#include "app/ProxyCfgFiller.h"

#include "app/AgentSymCfg.h"
#include "wkx/CacheSym.h"
#include "wkx/ProxySym.h"
#include "wkx/RobotSym.h"
#include "wkx/ServerSym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

namespace {

const ProxySym &proxyOf(const AgentSymCfg &cfg) {
    return *symAs<ProxySym>(&cfg.sym(), "Proxy");
}

std::unique_ptr<AgentSymCfg> memberCfg(const AgentSym *member, const AgentSymCfg &cfg) {
    if (!member)
        return nullptr;
    return std::make_unique<AgentSymCfg>(*member, cfg.addr());
}

} // namespace

CacheCfg ProxyCfgFiller::FillCache(const AgentSymCfg &cfg) {
    const CacheSym *const sym = proxyOf(cfg).cache();
    Assert(sym);
    CacheCfg filled;
    sym->capacity(filled.capacity);
    int port = -1;
    if (sym->icpPort(port))
        filled.icpPort = port;
    return filled;
}

std::unique_ptr<AgentSymCfg> ProxyCfgFiller::Robot(const AgentSymCfg &cfg) {
    return memberCfg(proxyOf(cfg).client(), cfg);
}

std::unique_ptr<AgentSymCfg> ProxyCfgFiller::Server(const AgentSymCfg &cfg) {
    return memberCfg(proxyOf(cfg).server(), cfg);
}
