/*
 * Each scan cycles through its own ring of servers, while the request count, the list of scanned
 * servers and the done flag belong to the process. init() must fill the ring before next() can
 * offer anything. Readiness is read afresh from ThePubWorlds, so a server drops out once its world
 * has grown.
 */
#include "runtime/ServerScan.h"

#include "runtime/Comment.h"
#include "runtime/PubWorlds.h"
#include "runtime/StatPhaseMgr.h"
#include "xstd/Clock.h"
#include "xstd/Rnd.h"
#include "xstd/gadgets.h"
#include "xstd/saturated.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <utility>

int32_t ServerScan::TheRequestCount = 0;
bool ServerScan::TheDone = false;
std::vector<int32_t> ServerScan::TheScanned;

namespace {

// process-wide, seeded with the default seed at its first draw
RndGen TheShuffleRng;

const Time TheReportGap(45, 0);

} // namespace

void ServerScan::init(const Array<int32_t> &viservs) {
    Array<int32_t> order = viservs;
    const int32_t n = order.count();
    // each position swaps with any one, not an unbiased shuffle, so that orders repeat
    for (int32_t j = 0; j < n; ++j)
        std::swap(order[j], order[TheShuffleRng.trial() % n]);
    // Room for n entries is enough, since next() puts a server back only after taking it out.
    theViservs = Ring<int32_t>(n);
    for (int32_t j = 0; j < n; ++j)
        theViservs.enqueue(order[j]);
    for (int32_t j = 0; j < viservs.count(); ++j) {
        // Several scans may be given the same server; listing it twice would inflate both the
        // visible and the ready counts.
        if (std::find(TheScanned.begin(), TheScanned.end(), viservs[j]) == TheScanned.end())
            TheScanned.push_back(viservs[j]);
    }
}

int32_t ServerScan::next() {
    int32_t answer = -1;
    while (answer < 0 && !theViservs.empty()) {
        const int32_t viserv = theViservs.dequeue();
        // some process has produced objects for it: no more requests needed
        if (ThePubWorlds->world(viserv).totalSize() != 0)
            continue;
        // Back to the end, as one request may not make it ready. With 4, 7, 2 queued and 7 ready,
        // the calls give 4, then 2, and leave 4, 2.
        theViservs.enqueue(viserv);
        TheRequestCount = SaturatedSum(TheRequestCount, 1);
        answer = viserv;
    }
    // An empty ring means only that this scan is finished; checkDone() still waits for the servers
    // of the others.
    if (theViservs.empty())
        checkDone();
    else
        reportProgress();
    return answer;
}

int32_t ServerScan::ScannedCount() {
    return static_cast<int32_t>(TheScanned.size());
}

int32_t ServerScan::readyCount() const {
    int32_t ready = 0;
    for (const int32_t viserv : TheScanned) {
        if (ThePubWorlds->world(viserv).totalSize() != 0)
            ++ready;
    }
    return ready;
}

void ServerScan::reportProgress() {
    const Time now = TheClock.time();
    if (!theReportTime.known()) {
        theReportTime = now + TheReportGap;
        return;
    }
    if (now <= theReportTime)
        return;
    // Counted from now, not from the missed due time, so a late call brings no burst of lines: due
    // at 45 but called at 100, the next is due at 145.
    theReportTime = now + TheReportGap;
    const int32_t visible = ScannedCount();
    const int32_t ready = readyCount();
    Comment(5) << "fyi:"
               << " servers visible: " << visible << " requests sent: " << TheRequestCount
               << " servers ready-to-be-hit: " << std::setw(5) << ready << " (" << std::setw(6)
               << Percent(ready, visible) << "%)" << endc;
}

void ServerScan::checkDone() {
    const int32_t visible = ScannedCount();
    // The flag keeps later scans from unlocking the phase again. With no scanned servers, 0 of 0
    // counts as complete.
    if (TheDone || readyCount() < visible)
        return;
    Comment(3) << "fyi: server scan completed with all local robots"
               << " ready to hit all " << visible << " visible servers" << endc;
    // the first robot to start locked it
    if (StatPhase *const phase = TheStatPhaseMgr.phase())
        phase->unlock();
    TheDone = true;
}
