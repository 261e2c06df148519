// Fills the runtime's server settings from an agent's Server record.
#ifndef TYXA_APP_SERVERCFGFILLER_H
#define TYXA_APP_SERVERCFGFILLER_H

#include "runtime/ServerCfg.h"
#include "runtime/ServerGroupCfg.h"
#include "xstd/Array.h"
#include "xstd/String.h"

class AgentSymCfg;

class ServerCfgFiller {
public:
    // what one server reads
    static ServerCfg Fill(const AgentSymCfg &cfg);
    // What the servers of the record share: repTypes names the reply types in order, of
    // which redirect is the one that needs a popularity model.
    static ServerGroupCfg FillGroup(const AgentSymCfg &cfg, const Array<String> &repTypes,
                                    const String &redirect);
};

#endif
