/*
 * Ties a receiver to its channels: startListen and stopListen walk theChannels, while each base
 * event operation fails an assertion, so an event kind that a subclass forgot to override does not
 * pass unnoticed.
 */
#include "runtime/BcastRcver.h"

#include "runtime/BcastChannel.h"

#include "xstd/Assert.h"

BcastRcver::~BcastRcver() {
    // a destroyed receiver must never be called
    stopListen();
}

void BcastRcver::noteConnEvent(BcastChannel *, const Connection *) {
    Assert(false);
}

void BcastRcver::noteXactEvent(BcastChannel *, const Xaction *) {
    Assert(false);
}

void BcastRcver::noteIcpXactEvent(BcastChannel *, const IcpXaction *) {
    Assert(false);
}

void BcastRcver::noteMsgStrEvent(BcastChannel *, const char *) {
    Assert(false);
}

void BcastRcver::noteErrEvent(BcastChannel *, const Error &) {
    Assert(false);
}

void BcastRcver::noteInfoEvent(BcastChannel *, InfoEvent) {
    Assert(false);
}

void BcastRcver::noteLogEvent(BcastChannel *, OLog &) {
    Assert(false);
}

void BcastRcver::startListen() {
    for (int i = 0; i < theChannels.count(); ++i)
        theChannels[i]->add(this);
}

// Repeated calls change nothing, since a channel ignores an absent receiver; the destructor relies
// on this.
void BcastRcver::stopListen() {
    for (int i = 0; i < theChannels.count(); ++i)
        theChannels[i]->remove(this);
}
