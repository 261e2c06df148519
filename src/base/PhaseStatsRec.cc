/*
 * Combines, logs and prints the statistics of a phase on top of the interval record it extends.
 * join() and merge() treat names, intervals and goals differently and share mergePhaseParts() for
 * the rest. store() and load() go through the fields in one common order, base part first, because
 * values are read back by position.
 */
#include "base/PhaseStatsRec.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"

#include <ostream>

void PhaseStatsRec::joinName(const PhaseStatsRec &s, const char *sep) {
    // Equal names stay single: "warm" and "peak" join to "warm|peak", but "warm" and "warm" remain
    // "warm". An unset name is left to mergePhaseParts().
    if (theName && s.theName && theName != s.theName)
        theName = theName + sep + s.theName;
}

PhaseStatsRec &PhaseStatsRec::join(const PhaseStatsRec &s) {
    joinName(s, "|");
    StatIntvlRec::join(s);
    theGoal.join(s.theGoal);
    mergePhaseParts(s);
    return *this;
}

PhaseStatsRec &PhaseStatsRec::merge(const PhaseStatsRec &s) {
    joinName(s, "&");
    StatIntvlRec::merge(s);
    theGoal.merge(s.theGoal);
    mergePhaseParts(s);
    return *this;
}

void PhaseStatsRec::mergePhaseParts(const PhaseStatsRec &s) {
    // A record without a name, such as a fresh one used to gather totals, takes over the other's
    // name with no separator.
    if (!theName)
        theName = s.theName;
    theContType += s.theContType;
    theConnClose += s.theConnClose;
    theSoRead += s.theSoRead;
    theSoWrite += s.theSoWrite;
    theBasicHist += s.theBasicHist;
    theRediredReqHist += s.theRediredReqHist;
    theRepToRedirHist += s.theRepToRedirHist;
    theImsHist += s.theImsHist;
    theReloadHist += s.theReloadHist;
    theIcpHist += s.theIcpHist;
    theOidGen += s.theOidGen;
    theErrors += s.theErrors;
}

void PhaseStatsRec::store(OLog &log) const {
    StatIntvlRec::store(log);
    log.puts(theName);
    theGoal.store(log);
    theContType.store(log);
    theConnClose.store(log);
    theSoRead.store(log);
    theSoWrite.store(log);
    theBasicHist.store(log);
    theRediredReqHist.store(log);
    theRepToRedirHist.store(log);
    theImsHist.store(log);
    theReloadHist.store(log);
    theIcpHist.store(log);
    theOidGen.store(log);
    theErrors.store(log);
}

// A new field has to go at the same place here and in store(), or the fields after it are misread.
void PhaseStatsRec::load(ILog &log) {
    StatIntvlRec::load(log);
    theName = log.gets();
    theGoal.load(log);
    theContType.load(log);
    theConnClose.load(log);
    theSoRead.load(log);
    theSoWrite.load(log);
    theBasicHist.load(log);
    theRediredReqHist.load(log);
    theRepToRedirHist.load(log);
    theImsHist.load(log);
    theReloadHist.load(log);
    theIcpHist.load(log);
    theOidGen.load(log);
    theErrors.load(log);
}

std::ostream &PhaseStatsRec::report(std::ostream &os, const String &prefix) const {
    reportLine(os, String(), "name:", theName);
    StatIntvlRec::report(os, prefix);
    theGoal.report(os, prefix + "goal.");

    // sums for the report only; ICP replies are no HTTP replies
    TmSzHistStat basic = theBasicHist.theHits;
    // Hits and misses are added up in a copy, so the stored histogram keeps them apart for the
    // detailed lines below.
    basic += theBasicHist.theMisses;
    TmSzHistStat ims = theImsHist.theHits;
    ims += theImsHist.theMisses;
    // With 10 basic hits, 5 basic misses, 3 ims replies and nothing else, rep covers 18 replies.
    TmSzHistStat rep = basic;
    rep += theRediredReqHist;
    rep += theRepToRedirHist;
    rep += ims;
    rep += theReloadHist;
    rep.report(os, prefix + "rep.");
    basic.report(os, prefix + "basic.");
    ims.report(os, prefix + "ims.");

    theBasicHist.report(os, prefix, "hit", "miss");
    theRediredReqHist.report(os, prefix + "redired_req.");
    theRepToRedirHist.report(os, prefix + "rep_to_redir.");
    // The two halves are labelled by reply status here, not as hit and miss.
    theImsHist.report(os, prefix + "ims.", "sc200", "sc304");
    theReloadHist.report(os, prefix + "reload.");
    theIcpHist.report(os, prefix + "icp.", "hit", "miss");

    theContType.report(os, prefix + "cont_type.");
    theConnClose.report(os, prefix + "conn_close.");
    theSoRead.report(os, prefix + "so_read.size.");
    theSoWrite.report(os, prefix + "so_write.size.");
    theOidGen.report(os, prefix + "oid_gen.");
    return theErrors.report(os, prefix + "errors.");
}
