// Walks the (record, host address) pairs of a sequence of hosts-based records.
#ifndef TYXA_WKX_HOSTSBASEDITER_H
#define TYXA_WKX_HOSTSBASEDITER_H

#include "xstd/Array.h"
#include "xstd/NetAddr.h"

#include <cstdint>

class HostsBasedSym;
class WkxNetAddrSym;

// Records in order, each record's addresses in order. An optional filter of
// local IPv4 addresses (as NetAddr::addrN gives them, not owned) keeps only
// the pairs whose address is one of them. A new iterator stands before the
// first pair until start() or restart().
class HostsBasedIter {
public:
    using Filter = Array<int32_t>;

    virtual ~HostsBasedIter();

    // null: no filter
    void start(const Filter *aFilter);
    void restart();

    bool eof() const;
    explicit operator bool() const { return !eof(); }
    HostsBasedIter &operator++();

    const NetAddr &host() const;
    WkxNetAddrSym *hostSym() const;
    NetAddr hostAt(int agentIdx, int hostIdx) const;

protected:
    HostsBasedIter() = default;
    HostsBasedIter(const HostsBasedIter &) = delete;
    HostsBasedIter &operator=(const HostsBasedIter &) = delete;

    // without a filter, every pair
    virtual bool accept(const HostsBasedSym &agent, const NetAddr &host) const;
    virtual HostsBasedSym *agentAt(int idx) const = 0;
    virtual int agentCount() const = 0;

    int agentIdx() const { return theAgentIdx; }

private:
    // to the first accepted pair at or after the indexes
    void sync();

    const Filter *theFilter = nullptr;
    int theAgentIdx = 0;
    int theHostIdx = 0;
    NetAddr theHost;
};

#endif
