// A named event channel that calls its receivers, last subscribed first.
#ifndef TYXA_RUNTIME_BCASTCHANNEL_H
#define TYXA_RUNTIME_BCASTCHANNEL_H

#include "runtime/BcastChannelsInit.h"
#include "runtime/BcastRcver.h"
#include "xstd/Array.h"
#include "xstd/Assert.h"
#include "xstd/String.h"

#include <cstdint>

class Connection;
class Error;
class IcpXaction;
class OLog;
class Xaction;

class BcastChannel {
public:
    explicit BcastChannel(const String &aName);
    BcastChannel(const BcastChannel &) = delete;
    BcastChannel &operator=(const BcastChannel &) = delete;

    const String &name() const { return theName; }
    int count() const { return theRcvers.count(); }
    BcastRcver *rcver(int idx) const { return theRcvers[idx]; }

    // appends r unless it is a receiver already
    void add(BcastRcver *r);
    // moves the last receiver into r's place; an absent r is ignored
    void remove(BcastRcver *r);

    // Calls notify(r) for each receiver r, from the last index down to the first.
    // The receivers of the start are each called once, unless they are removed
    // before their turn; receivers added meanwhile are left for the next call.
    template <class Notify> void broadcast(Notify notify);

private:
    static constexpr int MaxDepth = 32; // bits of a pending mask

    Array<BcastRcver *> theRcvers;
    String theName;
    // Beside each receiver: bit d is set while the broadcast at nesting depth d
    // still owes it a call. Removal moves the mask with its receiver, so a
    // receiver moved below the cursor is not called twice.
    Array<uint32_t> thePending;
    int theDepth = 0; // broadcasts in progress on this channel
};

template <class Notify> void BcastChannel::broadcast(Notify notify) {
    Assert(theDepth < MaxDepth);
    const uint32_t bit = 1u << theDepth;
    ++theDepth;
    const int startCount = theRcvers.count();
    for (int i = 0; i < startCount; ++i)
        thePending[i] |= bit;
    for (int i = startCount - 1; i >= 0; --i) {
        // removals may have shrunk the list below the cursor
        if (i >= theRcvers.count() || !(thePending[i] & bit))
            continue;
        thePending[i] &= ~bit;
        notify(theRcvers[i]);
    }
    --theDepth;
}

void Broadcast(BcastChannel *ch, const Connection *c);
void Broadcast(BcastChannel *ch, const Xaction *x);
void Broadcast(BcastChannel *ch, const IcpXaction *x);
void Broadcast(BcastChannel *ch, const char *str);
void Broadcast(BcastChannel *ch, const Error &e);
void Broadcast(BcastChannel *ch, BcastRcver::InfoEvent ev);
void Broadcast(BcastChannel *ch, OLog &log);

// the channels, in the order they are made; null outside their lifetime
extern BcastChannel *TheWaitBegChannel;
extern BcastChannel *TheWaitEndChannel;
extern BcastChannel *TheConnOpenChannel;
extern BcastChannel *TheConnEstChannel;
extern BcastChannel *TheConnCloseChannel;
extern BcastChannel *TheXactBegChannel;
extern BcastChannel *TheXactEndChannel;
extern BcastChannel *TheXactErrChannel;
extern BcastChannel *TheXactRetrChannel;
extern BcastChannel *TheIcpXactBegChannel;
extern BcastChannel *TheIcpXactEndChannel;
extern BcastChannel *TheIcpXactErrChannel;
extern BcastChannel *TheErrChannel;
extern BcastChannel *TheInfoChannel;
extern BcastChannel *TheLogCfgChannel;
extern BcastChannel *TheLogStateChannel;
extern BcastChannel *ThePhasesEndChannel;

#endif
