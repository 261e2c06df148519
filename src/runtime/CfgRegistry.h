// The configurations that agents of one record share, each made on its first request.
#ifndef TYXA_RUNTIME_CFGREGISTRY_H
#define TYXA_RUNTIME_CFGREGISTRY_H

#include "xstd/Assert.h"

#include <map>
#include <memory>

// Key tells the records apart; the owner keeps the configurations for the run, so the
// agents' pointers stay valid.
template <class Key, class Cfg> class CfgRegistry {
public:
    // the configuration of key; make() gives it the first time
    template <class Make> Cfg *get(const Key &key, Make make) {
        std::unique_ptr<Cfg> &cfg = theCfgs[key];
        if (!cfg) {
            cfg = make();
            Assert(cfg);
        }
        return cfg.get();
    }

private:
    std::map<Key, std::unique_ptr<Cfg>> theCfgs;
};

#endif
