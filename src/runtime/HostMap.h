// Every real server address of the test, found by address through open addressing.
#ifndef TYXA_RUNTIME_HOSTMAP_H
#define TYXA_RUNTIME_HOSTMAP_H

#include "runtime/HostCfg.h"
#include "xstd/Global.h"

#include <memory>
#include <vector>

// The table is sized for more hosts than it gets, so it never fills.
class HostMap {
public:
    // (n / 3 + n + 7) slots with the lowest bit set
    explicit HostMap(int hostCount = 0);

    int capacity() const { return static_cast<int>(theIndex.size()); }

    // true with the entry's slot, else false with the free slot where addr belongs;
    // equal addresses have equal ports
    bool find(const NetAddr &addr, int &idx) const;
    // a new entry in the free slot that find gave
    HostCfg *add(int idx, const NetAddr &addr);
    // null outside the table or for an empty slot
    HostCfg *at(int idx) const;
    // null without an entry
    SrvRep *srvRep(int idx) const;

private:
    // |v| mod the capacity
    int slotOf(int64_t v) const;
    // an empty slot or one holding addr ends the search; found tells which
    bool endsSearch(int idx, const NetAddr &addr, bool &found) const;

    std::vector<std::unique_ptr<HostCfg>> theIndex; // by slot; empty slots null
};

// the application sizes it for the test's servers before any agent exists
extern Global<HostMap> TheHostMap;
static GlobalUse TheHostMapUse(TheHostMap);

#endif
