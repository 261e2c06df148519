// What one robot reads from its Robot record, without depending on the language.
#ifndef TYXA_RUNTIME_ROBOTCFG_H
#define TYXA_RUNTIME_ROBOTCFG_H

#include "runtime/AgentCfg.h"
#include "runtime/DnsResolverCfg.h"
#include "xstd/FileLoc.h"
#include "xstd/Time.h"

#include <cstdint>
#include <optional>

class RndDistr;

// The application fills it from the record; distributions stay the record's, which keeps
// them for the run.
struct RobotCfg {
    AgentCfg agent;
    FileLoc loc;                      // of the record, where refused settings are reported
    bool timed = false;               // req_rate or req_inter_arrival is set
    RndDistr *interArrival = nullptr; // of a timed robot; null for one that sends nothing
    std::optional<int32_t> privCacheCap;
    RndDistr *pconnUseLmt = nullptr;
    int32_t openConnLmt = -1;      // -1: no limit
    double minimizeNewConn = -1.0; // -1: unset
    Time idlePconnTout;
    DnsResolverCfg dnsResolver;
};

#endif
