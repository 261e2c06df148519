#include "runtime/StatPhaseMgr.h"

#include "runtime/BcastChannel.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

static Global<StatPhaseMgr> TheStatPhaseMgrStore;
GlobalLife &TheStatPhaseMgrLife = TheStatPhaseMgrStore;
StatPhaseMgr &TheStatPhaseMgr = TheStatPhaseMgrStore.place();

StatPhaseMgr::StatPhaseMgr() = default;

StatPhaseMgr::~StatPhaseMgr() = default;

void StatPhaseMgr::add(std::unique_ptr<StatPhase> ph) {
    Assert(ph);
    Assert(!ph->used());
    thePhases.push_back(std::move(ph));
}

void StatPhaseMgr::start() {
    TheSource = this;
    nextPhase();
}

void StatPhaseMgr::noteDone(StatPhase *ph) {
    Assert(thePhase == ph);
    nextPhase();
}

void StatPhaseMgr::nextPhase() {
    const StatPhase *const prev = thePhase;
    // With three phases the index goes from -1 to 0, 1 and 2 and stays there for the cold phase;
    // with none, the cold phase comes at once.
    if (thePhaseIdx < phaseCount() - 1) {
        ++thePhaseIdx;
        thePhase = thePhases[thePhaseIdx].get();
    } else {
        std::ostringstream reason;
        reason << "all " << phaseCount() << " phases met their goals";
        Broadcast(ThePhasesEndChannel, reason.str().c_str());
        theColdPhase = std::make_unique<StatPhase>();
        theColdPhase->setName("cold");
        theColdPhase->logStats(false);
        thePhase = theColdPhase.get();
    }
    Assert(thePhase);
    // thePhase must be set before this call: a phase whose goal is already met calls noteDone()
    // from within start(), which compares the two.
    thePhase->start(this, prev);
}

int32_t StatPhaseMgr::phaseSyncPos() const {
    // past the last synchronisation point: a peer that meets its last goal later must
    // still see this program there
    if (theColdPhase && thePhase == theColdPhase.get())
        return phaseCount();
    return thePhaseIdx + (thePhase && thePhase->syncReached() ? 1 : 0);
}

bool StatPhaseMgr::waitsForPeers() const {
    return thePhase && thePhase->waitsForPeers();
}

void StatPhaseMgr::reportAll() {
    for (const std::unique_ptr<StatPhase> &ph : thePhases) {
        if (ph->used())
            ph->report();
    }
}

std::ostream &StatPhaseMgr::reportCfgHeader(std::ostream &os) const {
    os << std::setw(10) << "phase" << ' ';
    for (const char *label :
         {"load_beg", "load_end", " rec_beg", " rec_end", "smsg_beg", "smsg_end"})
        os << std::setw(8) << label << ' ';
    os << std::setw(8) << "goal"
       << "\t flags" << '\n';
    for (const std::unique_ptr<StatPhase> &ph : thePhases)
        ph->reportCfg(os);
    return os;
}

PhaseStatsRec *StatPhaseMgr::curPhaseRec(const int logCat) {
    return thePhase ? &thePhase->rec(logCat) : nullptr;
}
