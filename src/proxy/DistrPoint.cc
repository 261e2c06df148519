#include "proxy/DistrPoint.h"

#include "proxy/Cache.h"
#include "proxy/CacheEntry.h"
#include "proxy/CacheFetcher.h"
#include "proxy/DistrPointReader.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

namespace {

Array<DistrPoint *> MakeWaitingPoints() {
    return Array<DistrPoint *>(1024);
}

Global<Array<DistrPoint *>> TheWaitingPointsStore(&MakeWaitingPoints);

} // namespace

GlobalLife &TheWaitingPointsLife = TheWaitingPointsStore;
Array<DistrPoint *> &TheWaitingPoints = TheWaitingPointsStore.place();

void DistrPoint::NotifyWaitingPoints() {
    while (!TheWaitingPoints.empty()) {
        // a callback may append points or empty slots, never remove any
        const int passEnd = TheWaitingPoints.count();
        for (int i = 0; i < passEnd; ++i) {
            if (DistrPoint *const dp = TheWaitingPoints[i])
                dp->notify();
        }
        // the points appended during the pass form the next one
        const int appended = TheWaitingPoints.count() - passEnd;
        // With 5 slots in the pass and 2 appended, slots 5 and 6 move to 0 and 1 and the count
        // becomes 2. The loop below renumbers the moved points, since stopWaiting would otherwise
        // clear a slot that belongs to another point.
        TheWaitingPoints.moveItems(0, passEnd, appended);
        TheWaitingPoints.count(appended);
        for (int i = 0; i < appended; ++i) {
            if (DistrPoint *const dp = TheWaitingPoints[i])
                dp->theWaitingSlot = i;
        }
    }
}

DistrPoint &DistrPoint::Of(FetchSink &sink) {
    return static_cast<DistrPoint &>(sink);
}

DistrPoint::DistrPoint(Cache *const aCache, CacheEntry *const anEntry)
    : theCache(aCache), theEntry(anEntry) {}

DistrPoint::~DistrPoint() {
    Assert(!theReader && !theWriter);
    stopWaiting();
}

void DistrPoint::addReader(DistrPointReader *const r) {
    Assert(theEntry && !theReader);
    Assert(r && !r->theDistrPoint);
    theReader = r;
    r->theDistrPoint = this;
    if (theReadySize >= 0)
        schedule(fDataReady);
}

void DistrPoint::addWriter(DistrPointUser *const w) {
    Assert(theEntry && !theWriter);
    Assert(w && !w->theDistrPoint);
    theWriter = w;
    w->theDistrPoint = this;
    // The old ready size has to be forgotten here because noteReadySize refuses to go down, and a
    // new writer starts from nothing.
    theReadySize = -1;
    theEntry->objSize(-1);
}

DistrPointUser *DistrPoint::delReader(DistrPointReader *const r) {
    Assert(r && r == theReader);
    theReader = nullptr;
    r->theDistrPoint = nullptr;
    if (theWriter)
        return theWriter;
    done();
    return nullptr;
}

DistrPointReader *DistrPoint::delWriter(DistrPointUser *const w) {
    Assert(w && w == theWriter);
    theWriter = nullptr;
    w->theDistrPoint = nullptr;
    if (theReader) {
        // a fetch that ended without the whole object never completes it
        const int32_t size = theEntry->objSize();
        // For an object of 500 bytes, a ready size of 500 reports data and 300 reports an abort.
        // An entry size of -1 also aborts, so the writer must set the size before it leaves.
        schedule(size >= 0 && theReadySize >= size ? fDataReady : fAbort);
        return theReader;
    }
    done();
    return nullptr;
}

void DistrPoint::replaceWriter(DistrPointUser *const w, DistrPointUser *const next) {
    Assert(w && w == theWriter);
    Assert(next && !next->theDistrPoint);
    theWriter = next;
    next->theDistrPoint = this;
    w->theDistrPoint = nullptr;
}

const RepHttpHdr &DistrPoint::repHdr() const {
    Assert(hasRepHdr());
    return theRepHdr;
}

RepHttpHdr &DistrPoint::storeRepHdr() {
    Assert(!gotReply);
    gotReply = true;
    return theRepHdr;
}

void DistrPoint::noteReadySize(const int32_t readySize) {
    Assert(theReadySize <= readySize);
    theReadySize = readySize;
    schedule(fDataReady);
}

void DistrPoint::noteMiss() {
    Assert(theCache);
    Assert(theReader && !theWriter);
    Assert(theEntry);
    schedule(fMiss);
}

void DistrPoint::schedule(const int flags) {
    thePendingFlags |= flags;
    // A point that already waits keeps its single slot and only gathers more flags.
    if (waiting())
        return;
    theWaitingSlot = TheWaitingPoints.count();
    TheWaitingPoints.append(this);
}

void DistrPoint::stopWaiting() {
    // The slot is emptied, not removed, so the indexes held by other points and by a running pass
    // stay right.
    if (waiting())
        TheWaitingPoints[theWaitingSlot] = nullptr;
    theWaitingSlot = -1;
    thePendingFlags = 0;
}

// The callback may finish the reader and so delete this point: the other flags are
// scheduled again first, and nothing of the point is touched after the call.
void DistrPoint::notify() {
    Assert(waiting());
    TheWaitingPoints[theWaitingSlot] = nullptr;
    theWaitingSlot = -1;
    const int flags = thePendingFlags;
    thePendingFlags = 0;
    Assert(flags);
    // Data goes before a miss and a miss before an abort. With flags 1 and 4 both set, the reader
    // first hears of the data, and the abort waits for the next pass.
    const Flag flag = (flags & fDataReady) ? fDataReady : (flags & fMiss) ? fMiss : fAbort;
    if (flags != flag)
        schedule(flags & ~flag);
    if (flag == fMiss)
        fetch();
    else if (theReader && flag == fDataReady)
        theReader->noteDataReady();
    else if (theReader)
        theReader->noteAbort();
}

void DistrPoint::fetch() {
    Assert(theCache);
    Assert(theReader && !theWriter);
    Assert(theEntry);
    // a proxy without a robot cannot fetch: its misses end like failed launches
    CacheFetcher *const robot = theCache->client();
    if (robot && robot->fetchForCache(theEntry->id(), this))
        return;
    Assert(!theWriter);
    // The reader may finish in this call and take the point with it, so nothing may follow.
    theReader->noteAbort();
}

void DistrPoint::done() {
    Assert(theEntry);
    Assert(!theReader && !theWriter);
    stopWaiting();
    theEntry->noteDistrPointDone(this);
}
