#include "runtime/HostMap.h"

#include "xstd/Assert.h"

#include <cstdint>
#include <cstdlib>

Global<HostMap> TheHostMap;

// For 100 hosts, 33 + 100 + 7 = 140, and the low bit makes it 141 slots; 0 hosts still get 7.
HostMap::HostMap(const int hostCount) : theIndex((hostCount / 3 + hostCount + 7) | 1) {}

bool HostMap::find(const NetAddr &addr, int &idx) const {
    const int32_t port = addr.port();
    const int32_t host = addr.hostPart();
    const int32_t net = addr.netPart();
    bool found = false;
    idx = slotOf(int64_t{port} + host);
    if (endsSearch(idx, addr, found))
        return found;

    // the run starts at a second hash, not next to the first slot
    const uint32_t word = static_cast<uint32_t>(port + net) ^ static_cast<uint32_t>(host);
    idx = slotOf(static_cast<int32_t>(word));
    for (int probes = capacity(); probes > 0; --probes) {
        if (endsSearch(idx, addr, found))
            return found;
        idx = (idx + 1) % capacity();
    }
    Assert(false);
    return false;
}

HostCfg *HostMap::add(const int idx, const NetAddr &addr) {
    Assert(addr);
    Assert(0 <= idx && idx < capacity());
    Assert(!theIndex[idx]);
    theIndex[idx] = std::make_unique<HostCfg>(addr);
    return theIndex[idx].get();
}

HostCfg *HostMap::at(const int idx) const {
    return 0 <= idx && idx < capacity() ? theIndex[idx].get() : nullptr;
}

SrvRep *HostMap::srvRep(const int idx) const {
    const HostCfg *const cfg = at(idx);
    return cfg ? cfg->theServerRep.get() : nullptr;
}

// The 64-bit input keeps the absolute value of the lowest 32-bit number from overflowing.
int HostMap::slotOf(const int64_t v) const {
    return static_cast<int>(std::llabs(v) % capacity());
}

bool HostMap::endsSearch(const int idx, const NetAddr &addr, bool &found) const {
    const HostCfg *const cfg = theIndex[idx].get();
    found = cfg && cfg->theAddr == addr;
    return !cfg || found;
}
