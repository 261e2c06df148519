/*
 * Sorts a port range into usable and unusable ports by trying to bind each one, then shuffles both
 * rings so that ports are not taken in numeric order. Afterwards put files each returned port by
 * how its use went.
 */
#include "runtime/PortHistory.h"

#include "runtime/Comment.h"
#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

#include <ostream>
#include <utility>

Global<PortHistory> TheHistory;

namespace {

// binds without address reuse, so a port some socket holds fails
bool InUse(const int port) {
    Socket sock;
    // Without a socket nothing can be tested, and the port counts as free.
    if (!sock.create())
        return false;
    const bool bound = sock.bind(NetAddr(String(), port));
    sock.close();
    return !bound;
}

} // namespace

void PortHistory::scan(const int low, const int high) {
    Assert(!theValidPorts.count());
    thePortMin = low;
    thePortMax = high;
    // Both ends belong to the range: 3000 to 3009 makes 10 ports.
    const int count = high - low + 1;
    Assert(count >= 0);
    // Each ring gets room for the whole range, since all the ports may end up in one of them.
    theValidPorts = Ring<int>(count);
    theVoidPorts = Ring<int>(count);

    Comment(6) << "port mgr is scanning ports " << low << ":" << high << " to find used ones"
               << endc;
    for (int port = low; port <= high; ++port)
        put(port, !InUse(port));
    Comment(5) << "port mgr scanned " << count << " ports"
               << " and found " << theVoidPorts.count() << " used ones" << endc;
    Assert(theValidPorts.count() + theVoidPorts.count() == count);

    shuffle(theValidPorts);
    shuffle(theVoidPorts);
}

void PortHistory::put(const int port, const bool good) {
    Assert(port >= thePortMin && port <= thePortMax);
    (good ? theValidPorts : theVoidPorts).enqueue(port);
}

// j is drawn over the whole ring, not only from i on
void PortHistory::shuffle(Ring<int> &ring) {
    const int count = ring.count();
    Array<int> ports(count);
    while (!ring.empty())
        ports.append(ring.dequeue());
    for (int i = 0; i < count; ++i) {
        // An empty ring never gets here, so count is not zero in the division.
        const int j = theRng.trial() % count;
        std::swap(ports[i], ports[j]);
    }
    for (int i = 0; i < count; ++i)
        ring.enqueue(ports[i]);
}
