// What the DNS client reads from a robot's DnsResolver record.
#ifndef TYXA_RUNTIME_DNSRESOLVERCFG_H
#define TYXA_RUNTIME_DNSRESOLVERCFG_H

#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/NetAddr.h"
#include "xstd/Time.h"

// The application fills it from the record; a robot without one gets it empty.
struct DnsResolverCfg {
    FileLoc loc; // of the record, the prefix of its warning
    Array<NetAddr> servers;
    Time timeout; // unset: no limit
};

#endif
