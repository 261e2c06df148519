// The process's explicit port range: ports believed usable and ports found unusable.
#ifndef TYXA_RUNTIME_PORTHISTORY_H
#define TYXA_RUNTIME_PORTHISTORY_H

#include "xstd/Global.h"
#include "xstd/Ring.h"
#include "xstd/Rnd.h"

// Every port of the range is in one of the rings or bound by a connection.
class PortHistory {
public:
    // probes each port from low to high, files it as valid or void, shuffles both rings
    void scan(int low, int high);
    // a port back from use; good ports go to the valid ring
    void put(int port, bool good);

    bool belongs(int port) const { return thePortMin <= port && port <= thePortMax; }
    // both rings may be empty later, while every port is bound
    bool scanned() const { return thePortMin >= 0; }

    Ring<int> theValidPorts; // taken oldest first
    Ring<int> theVoidPorts;  // in use or failed to bind
    int thePortMin = -1;
    int thePortMax = -1;

private:
    void shuffle(Ring<int> &ring);

    RndGen theRng; // seeded at its first use
};

// shared by every ExpPortMgr; ports are tracked by number, not by local address
extern Global<PortHistory> TheHistory;
static GlobalUse TheHistoryUse(TheHistory);

#endif
