/*
 * Binds sockets to ports of an explicit range, which a port history keeps in a valid and a void
 * ring. A port that binds stays out of both rings until freePort puts it back; one that fails goes
 * to the void ring at once.
 */
#include "runtime/ExpPortMgr.h"

#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "xstd/Assert.h"
#include "xstd/FileLoc.h"
#include "xstd/Socket.h"

#include <cerrno>
#include <ostream>

ExpPortMgr::ExpPortMgr(const NetAddr &addr, const int low, const int high, PortHistory &history)
    : PortMgr(addr), theHistory(history) {
    theAddr.port(-1);
    // the number is computed once here and kept for every bind
    theAddr.addrN();
    // A later manager on the same history skips the scan, so its low and high have no effect.
    if (!theHistory.scanned())
        theHistory.scan(low, high);
}

int ExpPortMgr::allocPort(Socket &sock) {
    int port = tryRing(theHistory.theValidPorts, sock);
    if (port < 0)
        port = tryRing(theHistory.theVoidPorts, sock);
    if (port >= 0) {
        Assert(theHistory.belongs(port));
        return port;
    }

    // the position is part of the text users know
    Comment(0) << FileLoc("ExpPortMgr.cc", 128) << "no ports left at " << theAddr << ";"
               << " bound: " << TheBoundPorts->level()
               << " valid: " << theHistory.theValidPorts.count()
               << " void:  " << theHistory.theVoidPorts.count() << " range: ["
               << theHistory.thePortMin << "," << theHistory.thePortMax << "]" << endc;
    // tryRing has moved each valid port that failed to the void ring.
    Assert(theHistory.theValidPorts.empty());
    Error::Last(EADDRNOTAVAIL);
    return -1;
}

int ExpPortMgr::tryRing(Ring<int> &ring, Socket &sock) {
    // The count is fixed beforehand because failed ports return to the void ring, which may be
    // this one: three void ports that all fail end the loop after three binds.
    for (int rounds = ring.count(); rounds > 0; --rounds) {
        const int port = ring.dequeue();
        Assert(theHistory.belongs(port));
        NetAddr addr = theAddr;
        addr.port(port);
        if (sock.bind(addr))
            return port;
        if (TheErrorMgr.reportError(SrcLoc(), Error::Last(), lgcCltSide))
            Comment(0) << "failed to bind to " << theAddr << ":" << port << endc;
        theHistory.put(port, false);
    }
    return -1;
}

void ExpPortMgr::freePort(const int port, const bool good) {
    theHistory.put(port, good);
}
