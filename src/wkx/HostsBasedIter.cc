/*
 * Keeps a pair of indexes, record and host, and a cached copy of the address they select. Each
 * move ends in sync(), which skips rejected addresses and records without hosts and refreshes the
 * cache. Subclasses supply the records through agentAt() and agentCount().
 */
#include "wkx/HostsBasedIter.h"

#include "wkx/HostsBasedSym.h"
#include "wkx/WkxNetAddrSym.h"
#include "xstd/Assert.h"

HostsBasedIter::~HostsBasedIter() = default;

void HostsBasedIter::start(const Filter *const aFilter) {
    // Only the pointer is kept, so the filter must outlive the walk; restart() uses it again.
    theFilter = aFilter;
    restart();
}

void HostsBasedIter::restart() {
    theAgentIdx = 0;
    theHostIdx = 0;
    sync();
}

bool HostsBasedIter::eof() const {
    return theAgentIdx >= agentCount();
}

HostsBasedIter &HostsBasedIter::operator++() {
    // May step past the record's last host, which sync() then turns into a move to the next
    // record.
    ++theHostIdx;
    sync();
    return *this;
}

const NetAddr &HostsBasedIter::host() const {
    Assert(!eof());
    return theHost;
}

WkxNetAddrSym *HostsBasedIter::hostSym() const {
    Assert(!eof());
    return agentAt(theAgentIdx)->host(theHostIdx);
}

NetAddr HostsBasedIter::hostAt(const int agentIdx, const int hostIdx) const {
    const WkxNetAddrSym *const addr = agentAt(agentIdx)->host(hostIdx);
    Assert(addr);
    return addr->val();
}

bool HostsBasedIter::accept(const HostsBasedSym &, const NetAddr &host) const {
    // A null filter accepts every pair, but an empty one rejects them all.
    if (!theFilter)
        return true;
    const int32_t addr = host.addrN();
    for (int i = theFilter->count() - 1; i >= 0; --i) {
        if ((*theFilter)[i] == addr)
            return true;
    }
    return false;
}

void HostsBasedIter::sync() {
    while (theAgentIdx < agentCount()) {
        const HostsBasedSym *const agent = agentAt(theAgentIdx);
        const int hostCount = agent->hostCount();
        if (theHostIdx < hostCount) {
            theHost = hostAt(theAgentIdx, theHostIdx);
            if (accept(*agent, theHost))
                return;
            ++theHostIdx;
        }
        // Tested again after a rejection, which may have used up the record. Records with 2, 0 and
        // 1 hosts and no filter give the pairs (0,0), (0,1) and (2,0).
        if (theHostIdx >= hostCount) {
            theHostIdx = 0;
            ++theAgentIdx;
        }
    }
    theHost = NetAddr();
}
