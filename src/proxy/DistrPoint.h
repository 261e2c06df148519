// The meeting point of one object's writer (the fetch) and its one reader (the reply to a robot).
#ifndef TYXA_PROXY_DISTRPOINT_H
#define TYXA_PROXY_DISTRPOINT_H

#include "client/FetchSink.h"
#include "runtime/RepHttpHdr.h"
#include "xstd/Array.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>

class Cache;
class CacheEntry;
class DistrPointReader;
class DistrPointUser;

// Notifications wait in TheWaitingPoints until NotifyWaitingPoints runs from the main
// loop, so no user is called back from inside another transaction's handler. The point
// finishes, and its entry deletes it, as soon as its last user leaves.
class DistrPoint : public FetchSink {
public:
    // the point a fetch of the proxy's robot was given: the proxy hands its robot no other sink
    static DistrPoint &Of(FetchSink &sink);
    // delivers the pending notifications, pass after pass, until none is left
    static void NotifyWaitingPoints();

    DistrPoint(Cache *aCache, CacheEntry *anEntry);
    DistrPoint(const DistrPoint &) = delete;
    DistrPoint &operator=(const DistrPoint &) = delete;
    ~DistrPoint() override;

    Cache *cache() const { return theCache; }
    CacheEntry *entry() const { return theEntry; }
    DistrPointReader *reader() const { return theReader; }
    DistrPointUser *writer() const { return theWriter; }

    void addReader(DistrPointReader *r);
    // the ready size and the entry's size become unknown
    void addWriter(DistrPointUser *w);
    // the remaining writer; null when the point finished (and is gone)
    DistrPointUser *delReader(DistrPointReader *r);
    // the remaining reader, told that the object is complete or lost; null when the
    // point finished (and is gone)
    DistrPointReader *delWriter(DistrPointUser *w);
    // a fetch's retry writes in its place; nothing is notified
    void replaceWriter(DistrPointUser *w, DistrPointUser *next);

    bool hasRepHdr() const { return gotReply; }
    const RepHttpHdr &repHdr() const;
    // the header for the writer to fill, once
    RepHttpHdr &storeRepHdr();

    // body bytes the reader may send; -1 while not yet known
    int32_t readySize() const { return theReadySize; }
    // the ready size never shrinks
    void noteReadySize(int32_t readySize);
    // the reader waits for an object that must be fetched
    void noteMiss();

    bool waiting() const { return theWaitingSlot >= 0; }

private:
    enum Flag : int { fDataReady = 1, fMiss = 2, fAbort = 4 };

    void schedule(int flags);
    void stopWaiting();
    void notify();
    void fetch();
    void done();

    Cache *theCache;
    CacheEntry *theEntry;
    DistrPointReader *theReader = nullptr;
    DistrPointUser *theWriter = nullptr;
    RepHttpHdr theRepHdr;
    bool gotReply = false;
    int32_t theReadySize = -1;
    int32_t theWaitingSlot = -1; // in TheWaitingPoints
    int thePendingFlags = 0;
};

// the points with pending notifications; an emptied slot holds null
extern Array<DistrPoint *> &TheWaitingPoints;
extern GlobalLife &TheWaitingPointsLife;
static GlobalUse TheWaitingPointsUse(TheWaitingPointsLife);

#endif
