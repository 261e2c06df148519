// Base of every receiver of broadcast events: one operation per kind of event.
#ifndef TYXA_RUNTIME_BCASTRCVER_H
#define TYXA_RUNTIME_BCASTRCVER_H

#include "runtime/BcastChannelsInit.h"
#include "xstd/Array.h"

class BcastChannel;
class Connection;
class Error;
class IcpXaction;
class OLog;
class Xaction;

// A receiver lists its channels in theChannels and listens to them between
// startListen and stopListen. It overrides the operations of the kinds of
// events its channels carry; the base operations fail an assertion.
class BcastRcver {
public:
    // the codes of the info channel and of the probe's phases-end broadcast
    enum InfoEvent { ieNone = 0, ieWssFill = 1, ieWssFreeze = 2 };

public:
    virtual ~BcastRcver();

    virtual void noteConnEvent(BcastChannel *ch, const Connection *c);
    virtual void noteXactEvent(BcastChannel *ch, const Xaction *x);
    virtual void noteIcpXactEvent(BcastChannel *ch, const IcpXaction *x);
    virtual void noteMsgStrEvent(BcastChannel *ch, const char *str);
    virtual void noteErrEvent(BcastChannel *ch, const Error &e);
    virtual void noteInfoEvent(BcastChannel *ch, InfoEvent ev);
    virtual void noteLogEvent(BcastChannel *ch, OLog &log);

    // subscribes to every listed channel, in list order
    void startListen();
    // unsubscribes from every listed channel; the list stays
    void stopListen();

protected:
    Array<BcastChannel *> theChannels;
};

#endif
