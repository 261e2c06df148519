/*
 * Gathers the levels, counts and statistics of one interval, and derives rates, ratios, report
 * lines and a log entry from them. Records combine in two ways: join is for periods that follow
 * each other, merge for the same period seen by several sources. Both settle durations and levels
 * in their own way and leave the rest to mergeCommon. A record whose duration is still unset can
 * take in others, but it must have one before it is stored or serves as the source of a join or
 * merge.
 */
#include "base/StatIntvlRec.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/Assert.h"
#include "xstd/gadgets.h"
#include "xstd/saturated.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <ostream>

StatIntvlRec::StatIntvlRec() : theOkXactCnt(0), theErrXactCnt(0), theRetrXactCnt(0) {}

// Waiting transactions and open connections carry over the border between intervals, so the four
// levels are restarted while the rest is reset. The duration becomes unset, and store, join and
// merge assert on this record as their source until it gets a new one.
void StatIntvlRec::restart() {
    theWait.restart();
    theXact.restart();
    theConnOpen.restart();
    theConnEstb.restart();
    theConnTtl.reset();
    theConnUse.reset();
    theOffered.reset();
    theBasic.reset();
    theCachable.reset();
    theFill.reset();
    theRediredReq.reset();
    theRepToRedir.reset();
    theIms.reset();
    theReload.reset();
    theOkXactCnt = theErrXactCnt = theRetrXactCnt = 0;
    theIcp.reset();
    theDuration = Time();
}

// Takes over the four levels only; counts, statistics and the duration stay as they are.
void StatIntvlRec::copyLevels(const StatIntvlRec &s) {
    theWait.copyLevel(s.theWait);
    theXact.copyLevel(s.theXact);
    theConnOpen.copyLevel(s.theConnOpen);
    theConnEstb.copyLevel(s.theConnEstb);
}

StatIntvlRec &StatIntvlRec::join(const StatIntvlRec &s) {
    if (!s.durationKnown())
        assertFailed(__FILE__, __LINE__, "s.theDuration >= 0");
    // 60 seconds joined with 30 give 90. An unset duration is left for mergeCommon to fill, so
    // that call must stay behind this test: run earlier, it would copy the 30 seconds and this
    // line would then add them again.
    if (durationKnown())
        theDuration = SaturatedSum(theDuration, s.theDuration);
    theWait.join(s.theWait);
    theXact.join(s.theXact);
    theConnOpen.join(s.theConnOpen);
    theConnEstb.join(s.theConnEstb);
    mergeCommon(s);
    return *this;
}

StatIntvlRec &StatIntvlRec::merge(const StatIntvlRec &s) {
    if (!s.durationKnown())
        assertFailed(__FILE__, __LINE__, "s.theDuration >= 0");
    // 60 seconds merged with 30 stay 60, as the periods overlap. An unset duration is again left
    // to mergeCommon.
    if (durationKnown() && s.theDuration > theDuration)
        theDuration = s.theDuration;
    theWait.merge(s.theWait);
    theXact.merge(s.theXact);
    theConnOpen.merge(s.theConnOpen);
    theConnEstb.merge(s.theConnEstb);
    mergeCommon(s);
    return *this;
}

void StatIntvlRec::mergeCommon(const StatIntvlRec &s) {
    // True only if the record had no duration when join or merge began; it then takes the
    // source's.
    if (!durationKnown())
        theDuration = s.theDuration;
    theConnTtl.merge(s.theConnTtl);
    theConnUse.merge(s.theConnUse);
    theOffered.merge(s.theOffered);
    theBasic.merge(s.theBasic);
    theCachable.merge(s.theCachable);
    theFill.merge(s.theFill);
    theRediredReq.merge(s.theRediredReq);
    theRepToRedir.merge(s.theRepToRedir);
    theIms.merge(s.theIms);
    theReload.merge(s.theReload);
    theIcp.merge(s.theIcp);
    // Saturating keeps a full count at the limit; a plain sum could turn negative, and load breaks
    // an entry with a negative count.
    theOkXactCnt = SaturatedSum(theOkXactCnt, s.theOkXactCnt);
    theErrXactCnt = SaturatedSum(theErrXactCnt, s.theErrXactCnt);
    theRetrXactCnt = SaturatedSum(theRetrXactCnt, s.theRetrXactCnt);
}

static double PerSecond(const int32_t count, const Time &duration) {
    // Catches unset and zero durations alike, so the division below has a positive divisor.
    if (!(duration > Time(0, 0)))
        return -1;
    return count ? count / duration.secd() : 0;
}

double StatIntvlRec::reqRate() const {
    // A request counts when its transaction starts and a reply when it finishes, so the two rates
    // of one interval may differ.
    return PerSecond(theXact.theStarted, theDuration);
}

double StatIntvlRec::repRate() const {
    return PerSecond(theXact.theFinished, theDuration);
}

double StatIntvlRec::errRatio() const {
    // Added in double, since two 32-bit counts could overflow. 95 good and 5 failed transactions
    // give 0.05; retries have no part in it.
    const double ended = static_cast<double>(theOkXactCnt) + theErrXactCnt;
    if (ended == 0)
        return -1;
    return theErrXactCnt ? theErrXactCnt / ended : 0;
}

double StatIntvlRec::errPercent() const {
    return Percent(theErrXactCnt, static_cast<double>(theOkXactCnt) + theErrXactCnt);
}

TmSzStat StatIntvlRec::repStat() const {
    // A copy, so the merges below leave the record itself unchanged. It is built anew on each
    // call, also for repTmAggr and repSzAggr.
    TmSzStat s = theBasic.total();
    s.merge(theRediredReq);
    s.merge(theRepToRedir);
    s.merge(theIms);
    s.merge(theReload);
    return s;
}

BigSize StatIntvlRec::fillSize() const {
    // whole chunks of 2147483647 bytes and the rest, exactly; BigSize::Byd goes
    // through megabytes and counts 2047 of them to a chunk, a few bytes off
    const double chunk = 2147483647.0;
    const double sum = theFill.size().sum();
    if (!(sum > 0))
        return BigSize(0);
    // A sum of 5000000000 bytes makes 2 chunks and a rest of 705032706.
    const double chunks = std::floor(sum / chunk);
    // Caps the chunk count before the cast below, which would be undefined for a value beyond 32
    // bits.
    if (chunks >= INT32_MAX)
        return BigSize(INT32_MAX, 0);
    return BigSize(static_cast<int32_t>(chunks), static_cast<int32_t>(sum - chunks * chunk));
}

bool StatIntvlRec::sane() const {
    return theWait.sane() && theXact.sane() && theConnOpen.sane() && theConnEstb.sane() &&
           theConnTtl.sane() && theConnUse.sane() && theRediredReq.rptm().sane() &&
           theRediredReq.size().sane() && theReload.rptm().sane() && theReload.size().sane() &&
           theOkXactCnt >= 0 && theErrXactCnt >= 0 && theRetrXactCnt >= 0 && durationKnown();
}

void StatIntvlRec::store(OLog &log) const {
    if (!durationKnown())
        assertFailed(__FILE__, __LINE__, "theDuration >= 0");
    // load reads the fields back in exactly this order, so a field added or moved here needs the
    // same change there, or every later value is read into the wrong place.
    theWait.store(log);
    theXact.store(log);
    theConnOpen.store(log);
    theConnEstb.store(log);
    theConnTtl.store(log);
    theConnUse.store(log);
    theOffered.store(log);
    theBasic.store(log);
    theCachable.store(log);
    theFill.store(log);
    theRediredReq.store(log);
    theRepToRedir.store(log);
    theIms.store(log);
    theReload.store(log);
    log.putInt(theOkXactCnt);
    log.putInt(theErrXactCnt);
    log.putInt(theRetrXactCnt);
    theIcp.store(log);
    log.putTime(theDuration);
}

void StatIntvlRec::load(ILog &log) {
    theWait.load(log);
    theXact.load(log);
    theConnOpen.load(log);
    theConnEstb.load(log);
    theConnTtl.load(log);
    theConnUse.load(log);
    theOffered.load(log);
    theBasic.load(log);
    theCachable.load(log);
    theFill.load(log);
    theRediredReq.load(log);
    theRepToRedir.load(log);
    theIms.load(log);
    theReload.load(log);
    theOkXactCnt = log.getInt();
    theErrXactCnt = log.getInt();
    theRetrXactCnt = log.getInt();
    theIcp.load(log);
    theDuration = log.getTime();
    // stored records always have a duration, and it is never negative
    const bool possible = theOkXactCnt >= 0 && theErrXactCnt >= 0 && theRetrXactCnt >= 0 &&
                          !theDuration.negative() && 0 <= theDuration.tv_usec &&
                          theDuration.tv_usec <= 999999;
    // The fields already hold what was read; the failure is passed on through the log alone.
    if (!possible)
        log.breakEntry();
}

std::ostream &StatIntvlRec::report(std::ostream &os, const String &prefix) const {
    reportLine(os, prefix, "req.rate:", reqRate());
    reportLine(os, prefix, "rep.rate:", repRate());

    // The "rep." lines cover basic, redirect, ims and reload replies together, the "basic." lines
    // the basic ones alone.
    repStat().report(os, prefix + "rep.");
    theBasic.total().report(os, prefix + "basic.");

    theOffered.report(os, prefix + "offered.", "hit", "miss");
    theBasic.report(os, prefix, "hit", "miss");
    theCachable.report(os, prefix, "cachable", "uncachable");

    theFill.report(os, prefix + "fill.");
    theRediredReq.report(os, prefix + "redired_req.");
    theRepToRedir.report(os, prefix + "rep_to_redir.");
    theIms.report(os, prefix + "ims.");
    theReload.report(os, prefix + "reload.");

    theXact.report(os, prefix + "xact.");

    reportLine(os, prefix, "ok_xact.count: ", theOkXactCnt);
    reportLine(os, prefix, "err_xact.ratio:", errPercent());
    reportLine(os, prefix, "err_xact.count:", theErrXactCnt);
    reportLine(os, prefix, "retr_xact.count:", theRetrXactCnt);

    theWait.report(os, prefix + "wait.");
    theConnOpen.report(os, prefix + "conn.open.");
    theConnEstb.report(os, prefix + "conn.estb.");

    theConnTtl.report(os, prefix + "conn.ttl.");
    theConnUse.report(os, prefix + "conn.use.");

    // theIcp has no duration of its own and needs this one to work out its rates.
    theIcp.report(os, prefix + "icp.", theDuration);

    return reportLine(os, prefix, "duration:", theDuration.secd());
}

std::ostream &StatIntvlRec::linePrint(std::ostream &os) const {
    // -1 for no replies rounds to 0
    const int64_t rptm = ClampedInt64(repStat().rptm().mean() + 0.5);
    // The response time spans all replies of repStat, but the hit percent only basic ones. The
    // widths are minimums: a longer number shifts the columns after it and is not cut.
    return os << ' ' << std::setw(6) << repRate() << ' ' << std::setw(6) << rptm << ' '
              << std::setw(6) << theBasic.objPercent() << ' ' << std::setw(3) << theErrXactCnt;
}
