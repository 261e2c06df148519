/*
 * Times one query and closes it: start stores the clock, finish turns that into an elapsed time,
 * and reset clears the object for another use.
 */
#include "runtime/IcpXaction.h"

#include "runtime/BcastChannel.h"
#include "runtime/ErrorMgr.h"
#include "xstd/Clock.h"

IcpXaction::~IcpXaction() = default;

void IcpXaction::reset() {
    thePeer = NetAddr();
    theOid.clear();
    theStart = Time();
    theRepTime = Time();
    theRepSize = -1;
    theRepOpcode = 0;
    theLogCat = 0;
}

void IcpXaction::start() {
    theStart = TheClock.time();
}

void IcpXaction::finish(const Error &err) {
    // Set before the error check, so a failed transaction has its time too.
    theRepTime = TheClock.time() - theStart;
    if (err) {
        theRepOpcode = 0;
        if (err != errOther)
            TheErrorMgr.reportError(SrcLoc(), err, theLogCat);
        return;
    }
    Broadcast(TheIcpXactEndChannel, this);
}
