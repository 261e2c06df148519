/*
 * Turns broadcast events into counts and levels, one record per category. The constructor lists
 * the channels, and once a subclass listens, events arrive in the note methods, which find their
 * record through the virtual rec(). A begin or open event raises a level and the matching end,
 * error or close event lowers it, so a missed event leaves the level off from then on. At the end
 * of an interval setDuration() must come before storeRecs(), and both keep to the categories
 * marked in TheCatUsed.
 */
#include "runtime/StatIntvl.h"

#include "base/OLog.h"
#include "base/StatIntvlRec.h"
#include "runtime/BcastChannel.h"
#include "runtime/Connection.h"
#include "runtime/IcpMsg.h"
#include "runtime/IcpXaction.h"
#include "runtime/Xaction.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/saturated.h"

bool TheCatUsed[lgcEnd] = {};
int TheConsoleCat = 0;

void StatIntvl::enableCat(const int cat) {
    Assert(0 <= cat && cat < lgcEnd);
    TheCatUsed[cat] = true;
}

StatIntvl::StatIntvl() {
    // The channels must have been created before an interval is built.
    Assert(TheConnOpenChannel);
    theChannels.append(TheConnOpenChannel);
    theChannels.append(TheConnEstChannel);
    theChannels.append(TheConnCloseChannel);
    theChannels.append(TheXactBegChannel);
    theChannels.append(TheXactEndChannel);
    theChannels.append(TheXactErrChannel);
    theChannels.append(TheXactRetrChannel);
    theChannels.append(TheIcpXactBegChannel);
    theChannels.append(TheIcpXactEndChannel);
    theChannels.append(TheIcpXactErrChannel);
    theChannels.append(TheWaitBegChannel);
    theChannels.append(TheWaitEndChannel);
}

void StatIntvl::setDuration(const Time &start) {
    const Time now = TheClock.time();
    const Time duration = now >= start ? now - start : Time(0, 0);
    for (int cat = 0; cat < lgcEnd; ++cat) {
        if (TheCatUsed[cat])
            rec(cat).theDuration = duration;
    }
}

void StatIntvl::storeRecs(OLog &log, const int32_t tag) const {
    for (int cat = 0; cat < lgcEnd; ++cat) {
        if (!TheCatUsed[cat])
            continue;
        // The category sits above the low 16 bits: category 2 adds 131072, so a tag below 65536
        // can be separated from it again.
        log.begEntry(tag + (cat << 16));
        rec(cat).store(log);
        log.endEntry();
    }
}

void StatIntvl::noteConnEvent(BcastChannel *ch, const Connection *c) {
    StatIntvlRec &r = rec(c->logCat());
    if (ch == TheConnOpenChannel) {
        r.theConnOpen.incr();
        return;
    }
    if (ch == TheConnEstChannel) {
        r.theConnEstb.incr();
        return;
    }
    Assert(ch == TheConnCloseChannel);
    // A bad connection adds nothing to the lifetime and use statistics, but it still lowers the
    // open level below.
    if (!c->bad()) {
        const Time ttl = TheClock.time() - c->openTime();
        r.theConnTtl.record(SaturatedInt32(ttl.msec()));
        r.theConnUse.record(c->useCnt());
    }
    // I/O in either direction is taken as the sign that the connection was counted as established;
    // a close without I/O leaves that level alone.
    if (c->rd().ioCnt() + c->wr().ioCnt() > 0)
        r.theConnEstb.decr();
    r.theConnOpen.decr();
}

void StatIntvl::noteXactEvent(BcastChannel *ch, const Xaction *x) {
    StatIntvlRec &r = rec(x->logCat());
    if (ch == TheXactBegChannel) {
        r.theXact.incr();
    } else if (ch == TheXactEndChannel) {
        noteXactEnd(r, *x);
    } else if (ch == TheXactErrChannel || ch == TheXactRetrChannel) {
        int32_t &count = ch == TheXactErrChannel ? r.theErrXactCnt : r.theRetrXactCnt;
        count = SaturatedSum(count, 1);
        // a transaction dropped while it waited never started
        if (x->startTime().known())
            r.theXact.decr();
    } else if (ch == TheWaitBegChannel) {
        r.theWait.incr();
    } else if (ch == TheWaitEndChannel) {
        r.theWait.decr();
    } else {
        Assert(false);
    }
}

void StatIntvl::noteIcpXactEvent(BcastChannel *ch, const IcpXaction *x) {
    if (ch != TheIcpXactEndChannel)
        return;
    ProtoStat &icp = rec(x->logCat()).theIcp;
    // A timeout is only counted, so it affects neither the reply times nor the hit ratio.
    if (x->repOpcode() == IcpXaction::TheTimeoutOpcode) {
        icp.theTimeouts = SaturatedSum(icp.theTimeouts, 1);
        return;
    }
    HitRatioStat &replies = icp.theHitRatio;
    (x->repOpcode() == IcpMsg::opHit ? replies.theHits : replies.theMisses)
        .record(x->repTime(), x->repSize());
}

void StatIntvl::noteXactEnd(StatIntvlRec &r, const Xaction &x) {
    const ObjId &oid = x.oid();
    const Time &tm = x.lifeTime();
    const int32_t size = x.repSize();
    if (oid.basic()) {
        // The same time and size go into three separate splits, which must not be added up. With
        // rpt() and chb() true but hit() false, the transaction counts in theOffered.theHits,
        // theBasic.theMisses and theCachable.theHits.
        HitRatioStat &offered = r.theOffered;
        (oid.rpt() && oid.chb() ? offered.theHits : offered.theMisses).record(tm, size);
        (oid.hit() ? r.theBasic.theHits : r.theBasic.theMisses).record(tm, size);
        (oid.chb() ? r.theCachable.theHits : r.theCachable.theMisses).record(tm, size);
        if (oid.basicCachableMiss())
            r.theFill.record(tm, size);
    } else if (oid.repToRedir()) {
        r.theRepToRedir.record(tm, size);
    } else if (oid.rediredReq()) {
        r.theRediredReq.record(tm, size);
    } else if (oid.ims()) {
        r.theIms.record(tm, size);
    } else {
        r.theReload.record(tm, size);
    }
    r.theOkXactCnt = SaturatedSum(r.theOkXactCnt, 1);
    r.theXact.decr();
}
