/*
 * Carries events to the receivers registered on named channels. One table ties each global channel
 * pointer to a name; Channels builds the objects from it, and PublishChannels sets or clears the
 * pointers. Each Broadcast overload wraps the receiver method for its kind of event and hands it
 * to the channel. A channel keeps its receivers and their pending counts in two parallel arrays,
 * which add and remove must change together.
 */
#include "runtime/BcastChannel.h"

#include "xstd/Global.h"

#include <memory>

namespace {

// Holds the address of the global pointer, not its value, so that PublishChannels can assign
// through it.
struct ChannelSlot {
    BcastChannel **global;
    const char *name;
};

// the order in which the channels are made
constexpr ChannelSlot TheChannelSlots[] = {
    {&TheWaitBegChannel, "wait_beg"},
    {&TheWaitEndChannel, "wait_end"},
    {&TheConnOpenChannel, "conn_open"},
    {&TheConnEstChannel, "conn_est"},
    {&TheConnCloseChannel, "conn_close"},
    {&TheXactBegChannel, "xact_beg"},
    {&TheXactEndChannel, "xact_end"},
    {&TheXactErrChannel, "xact_err"},
    {&TheXactRetrChannel, "xact_retr"},
    {&TheIcpXactBegChannel, "icp_xact_beg"},
    {&TheIcpXactEndChannel, "icp_xact_end"},
    {&TheIcpXactErrChannel, "icp_xact_err"},
    {&TheErrChannel, "error"},
    {&TheInfoChannel, "info"},
    {&TheLogCfgChannel, "log_cfg"},
    {&TheLogStateChannel, "log_state"},
    {&ThePhasesEndChannel, "shutdown"},
};

// Follows the table: 17 rows of 16 bytes, as with 64-bit pointers, give 272 / 16 = 17. A new row
// needs no change to the loops.
constexpr int TheChannelCount = sizeof(TheChannelSlots) / sizeof(TheChannelSlots[0]);

// The seventeen channels, made in the table's order and destroyed in reverse.
class Channels {
public:
    Channels() {
        for (int i = 0; i < TheChannelCount; ++i)
            theChannels[i] = std::make_unique<BcastChannel>(TheChannelSlots[i].name);
    }

    BcastChannel *channel(int i) const { return theChannels[i].get(); }

private:
    std::unique_ptr<BcastChannel> theChannels[TheChannelCount];
};

// Given null, it clears the pointers, so a later Broadcast fails its assertion instead of reaching
// a destroyed channel.
void PublishChannels(Channels *channels) {
    for (int i = 0; i < TheChannelCount; ++i)
        *TheChannelSlots[i].global = channels ? channels->channel(i) : nullptr;
}

Global<Channels> TheChannelsStore(&PublishChannels);

} // namespace

// These null values are set before any constructor runs, so they cannot overwrite pointers
// published during start-up, although the store is defined above them.
BcastChannel *TheWaitBegChannel = nullptr;
BcastChannel *TheWaitEndChannel = nullptr;
BcastChannel *TheConnOpenChannel = nullptr;
BcastChannel *TheConnEstChannel = nullptr;
BcastChannel *TheConnCloseChannel = nullptr;
BcastChannel *TheXactBegChannel = nullptr;
BcastChannel *TheXactEndChannel = nullptr;
BcastChannel *TheXactErrChannel = nullptr;
BcastChannel *TheXactRetrChannel = nullptr;
BcastChannel *TheIcpXactBegChannel = nullptr;
BcastChannel *TheIcpXactEndChannel = nullptr;
BcastChannel *TheIcpXactErrChannel = nullptr;
BcastChannel *TheErrChannel = nullptr;
BcastChannel *TheInfoChannel = nullptr;
BcastChannel *TheLogCfgChannel = nullptr;
BcastChannel *TheLogStateChannel = nullptr;
BcastChannel *ThePhasesEndChannel = nullptr;

// Offers the store under its general type, as Channels is not visible outside this file.
GlobalLife &TheChannelsLife = TheChannelsStore;

BcastChannel::BcastChannel(const String &aName) : theName(aName) {}

void BcastChannel::add(BcastRcver *r) {
    Assert(r);
    // A receiver added twice stays registered once, and its pending count is left as it was.
    for (int i = 0; i < theRcvers.count(); ++i) {
        if (theRcvers[i] == r)
            return;
    }
    theRcvers.append(r);
    // owed nothing by the broadcasts in progress
    thePending.append(0);
}

void BcastChannel::remove(BcastRcver *r) {
    for (int i = 0; i < theRcvers.count(); ++i) {
        if (theRcvers[i] != r)
            continue;
        // The last entry fills the gap, so nothing else moves but order is not kept: removing A
        // from A, B, C leaves C, B. Its pending count moves with it, or the count would belong to
        // the wrong receiver. An unknown receiver is ignored.
        const int last = theRcvers.count() - 1;
        theRcvers[i] = theRcvers[last];
        thePending[i] = thePending[last];
        theRcvers.pop(1);
        thePending.pop(1);
        return;
    }
}

// The event's type picks the receiver's method, and the channel goes along so that a receiver on
// several can tell them apart.
void Broadcast(BcastChannel *ch, const Connection *c) {
    Assert(ch);
    ch->broadcast([ch, c](BcastRcver *r) { r->noteConnEvent(ch, c); });
}

void Broadcast(BcastChannel *ch, const Xaction *x) {
    Assert(ch);
    ch->broadcast([ch, x](BcastRcver *r) { r->noteXactEvent(ch, x); });
}

void Broadcast(BcastChannel *ch, const IcpXaction *x) {
    Assert(ch);
    ch->broadcast([ch, x](BcastRcver *r) { r->noteIcpXactEvent(ch, x); });
}

void Broadcast(BcastChannel *ch, const char *str) {
    Assert(ch);
    ch->broadcast([ch, str](BcastRcver *r) { r->noteMsgStrEvent(ch, str); });
}

void Broadcast(BcastChannel *ch, const Error &e) {
    Assert(ch);
    // The lambda refers to the caller's error without copying it, so a receiver that needs it
    // later must make its own copy.
    ch->broadcast([ch, &e](BcastRcver *r) { r->noteErrEvent(ch, e); });
}

void Broadcast(BcastChannel *ch, const BcastRcver::InfoEvent ev) {
    Assert(ch);
    ch->broadcast([ch, ev](BcastRcver *r) { r->noteInfoEvent(ch, ev); });
}

void Broadcast(BcastChannel *ch, OLog &log) {
    Assert(ch);
    // Captured by reference because receivers may write to the caller's own log.
    ch->broadcast([ch, &log](BcastRcver *r) { r->noteLogEvent(ch, log); });
}
