/*
 * Looks up configurations by the record's address, so equal records at different addresses get
 * separate ones.
 */
#include "server/SrvCfgs.h"

Global<SrvCfgs> TheSrvCfgs;

SrvCfg *SrvCfgs::get(const ServerSym &sym) {
    for (auto &entry : theCfgs) {
        if (entry.first == &sym)
            return entry.second.get();
    }
    // The vector may move its entries as it grows, but each SrvCfg is a separate heap object, so
    // pointers returned earlier stay valid.
    theCfgs.emplace_back(&sym, std::make_unique<SrvCfg>());
    theCfgs.back().second->configure(sym);
    return theCfgs.back().second.get();
}
