// What one server reads from its Server record, without depending on the language.
#ifndef TYXA_RUNTIME_SERVERCFG_H
#define TYXA_RUNTIME_SERVERCFG_H

#include "runtime/AgentCfg.h"
#include "xstd/NetAddr.h"
#include "xstd/Time.h"

#include <cstdint>

class RndDistr;

// The application fills it from the record; distributions stay the record's.
struct ServerCfg {
    AgentCfg agent;
    NetAddr addr; // the address the server listens on
    RndDistr *pconnUseLmt = nullptr;
    int32_t acceptLmt = -1; // -1: no limit
    Time idlePconnTout;
};

#endif
