/*
 * Ends working-set growth by counting fills: after start(), each xact_end event compares the
 * current phase's fill count with the cap, and the first to find it reached freezes.
 */
#include "client/WssFillFreezer.h"

#include "runtime/BcastChannel.h"

#include <ostream>

WssFillFreezer::WssFillFreezer(const int32_t cap, const StatPhaseMgr &phases)
    : thePhases(phases), theCap(cap) {
    theChannels.append(TheXactEndChannel);
}

// the BcastRcver part stops listening
WssFillFreezer::~WssFillFreezer() = default;

void WssFillFreezer::start() {
    WssFreezer::start();
    startListen();
}

std::ostream &WssFillFreezer::printGoal(std::ostream &os) const {
    return os << "first " << theCap << " fill objects of the test";
}

void WssFillFreezer::noteXactEvent(BcastChannel *ch, const Xaction *) {
    if (ch != TheXactEndChannel)
        return;
    const StatPhase *phase = thePhases.phase();
    // With a cap of 100, a count of 99 goes on waiting and 100 freezes; a cap of 0 freezes at the
    // first event within a phase.
    if (!phase || phase->fillCount() < theCap)
        return;
    // Unsubscribing first keeps later transaction ends from freezing again.
    stopListen();
    freeze();
}
