/*
 * Checks PhaseStatsRec, the record that puts a name, a goal and many histograms and counters on
 * top of the interval statistics. filled() puts something into every part, so a part forgotten by
 * merge, join, store, load or report is noticed. The fixture resets the global list of content
 * kinds around each case, as the report takes its names from there. The report is checked as text,
 * by fixed lines, by the order of its histograms and by its closing sections.
 */
#include "base/PhaseStatsRec.h"
#include "base/ContTypeStat.h"
#include "support/base/StatRecTestUtil.h"
#include "xstd/Error.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline() drops the line ends, and the newline that closes the text does not produce an
    // extra empty line.
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

bool endsWith(const std::string &s, const std::string &tail) {
    // The length is compared first, because the subtraction would wrap around for a tail longer
    // than the text and compare() would then throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// a record with something in every part
PhaseStatsRec filled(const char *name) {
    PhaseStatsRec r;
    r.theName = name;
    r.theDuration = Time(10, 0);
    r.theOkXactCnt = 97;
    r.theErrXactCnt = 3;
    r.theRetrXactCnt = 1;
    r.theConnTtl.record(2500);
    // The interval part has a hit record of its own, apart from the histograms in theBasicHist
    // below, so both must be filled.
    r.theBasic.theHits.record(Time(0, 5000), 1024);

    r.theGoal.theDuration = Time(1800, 0);
    r.theGoal.theXactCount = 1000;
    r.theGoal.theErrors.theRatio = 0.05;
    r.theContType.record(2, 4096);
    r.theConnClose.record(1, Time(2, 500000), 7);
    r.theSoRead.record(1460);
    r.theSoWrite.record(512);
    r.theBasicHist.theHits.record(Time(0, 5000), 1024);
    r.theBasicHist.theMisses.record(Time(1, 0), 2048);
    r.theRediredReqHist.record(Time(0, 20000), 300);
    r.theRepToRedirHist.record(Time(0, 30000), 400);
    r.theImsHist.theHits.record(Time(0, 40000), 500);
    r.theImsHist.theMisses.record(Time(0, 41000), 0);
    r.theReloadHist.record(Time(0, 50000), 600);
    // Just the hit half of the ICP histograms is filled; the merge case relies on the misses
    // staying at 0.
    r.theIcpHist.theHits.record(Time(0, 3000), 0);
    // A repeated private oid is needed and a new private one is made, which counts one need and
    // one lack of kind 2. The pair is complete, so the record is not left waiting for a
    // generation.
    r.theOidGen.recordNeed(true, false);
    r.theOidGen.recordGen(false, false);
    // record() hands back an entry through this argument; nothing here uses it.
    ErrorRec *rec = nullptr;
    r.theErrors.record(Error(5), 2, rec);
    return r;
}

class PhaseStatsRecTest : public ::testing::Test {
protected:
    void SetUp() override {
        *TheKinds = Array<std::unique_ptr<String>>();
        // Kind 2 gets its name here because filled() records content of kind 2, and the report
        // prints that name in its labels.
        ContTypeStat::RecordKind(2, "image");
    }
    // The list is global and would otherwise carry the "image" kind into later tests of the same
    // program.
    void TearDown() override { *TheKinds = Array<std::unique_ptr<String>>(); }
};

} // namespace

TEST_F(PhaseStatsRecTest, ConstructedUnnamedAndEmpty) {
    const PhaseStatsRec r;
    EXPECT_FALSE(r.theName);
    EXPECT_FALSE(r.theGoal.isSet());
    // Content types start with no entries, while the three connection categories exist from the
    // beginning.
    EXPECT_EQ(r.theContType.count(), 0);
    EXPECT_EQ(r.theConnClose.count(), 3);
    EXPECT_EQ(r.theSoRead.bins().count(), 6145);
    EXPECT_EQ(r.theErrors.count(), 0);
    EXPECT_FALSE(r.theDuration.known());
}

TEST_F(PhaseStatsRecTest, JoinAndMergeNameTheResult) {
    const struct {
        String a, b;
        const char *joined, *merged;
    } cases[] = {
        {"warm", "top", "warm|top", "warm&top"},
        {"top", "top", "top", "top"},
        {String(), "top", "top", "top"},
        {"warm", String(), "warm", "warm"},
    };
    for (const auto &c : cases) {
        PhaseStatsRec a;
        a.theName = c.a;
        a.theDuration = Time(5, 0);
        PhaseStatsRec b;
        b.theName = c.b;
        b.theDuration = Time(7, 0);

        PhaseStatsRec joined = a;
        joined.join(b);
        EXPECT_EQ(joined.theName, c.joined);
        EXPECT_EQ(joined.theDuration, Time(12, 0));
        PhaseStatsRec merged = a;
        merged += b;
        EXPECT_EQ(merged.theName, c.merged);
        EXPECT_EQ(merged.theDuration, Time(7, 0));
    }
}

TEST_F(PhaseStatsRecTest, MergeAddsEveryPart) {
    PhaseStatsRec a = filled("a");
    PhaseStatsRec b = filled("b");
    // The two sides now differ in their number of content types; the 4096-byte record of a must
    // come through the merge unchanged.
    b.theContType = ContTypeStat(); // a phase without content types adds none
    a.merge(b);

    EXPECT_EQ(a.theOkXactCnt, 194);
    EXPECT_EQ(a.theGoal.theXactCount, 2000);
    // The goals are merged side by side like the phases themselves: transaction counts add up to
    // 2000, but the duration stays 1800 s.
    EXPECT_EQ(a.theGoal.theDuration, Time(1800, 0));
    EXPECT_EQ(a.theContType.stats(2).count(), 1);
    EXPECT_EQ(a.theConnClose.useHist(1).stats().count(), 2);
    EXPECT_EQ(a.theSoRead.stats().count(), 2);
    EXPECT_EQ(a.theSoWrite.stats().count(), 2);
    for (const TmSzHistStat *h :
         {&a.theBasicHist.theHits, &a.theBasicHist.theMisses, &a.theRediredReqHist,
          &a.theRepToRedirHist, &a.theImsHist.theHits, &a.theImsHist.theMisses, &a.theReloadHist,
          &a.theIcpHist.theHits}) {
        EXPECT_EQ(h->theRptm.stats().count(), 2);
        EXPECT_EQ(h->theSize.stats().count(), 2);
    }
    // Adding two empty histograms must leave an empty one.
    EXPECT_EQ(a.theIcpHist.theMisses.theRptm.stats().count(), 0);
    EXPECT_EQ(a.theOidGen.need(2), 2);
    EXPECT_EQ(a.theOidGen.lack(2), 2);
    EXPECT_EQ(a.theErrors.count(), 4);
    EXPECT_EQ(a.theErrors.count(Error(5)), 4);

    // A joined goal lasts as long as both together, 1800 + 1800 s. Both sides have content types
    // this time, so that count reaches 2.
    PhaseStatsRec joined = filled("a");
    joined.join(filled("b"));
    EXPECT_EQ(joined.theGoal.theDuration, Time(3600, 0));
    EXPECT_EQ(joined.theContType.stats(2).count(), 2);
}

TEST_F(PhaseStatsRecTest, EmptyNamedRecordStores1046Bytes) {
    PhaseStatsRec r;
    r.theName = "top";
    r.theDuration = Time(0, 0);
    // The size pins the stored format of an empty record: a field added, dropped or widened
    // changes it.
    EXPECT_EQ(payloadOf(r).size(), 1046u);
}

TEST_F(PhaseStatsRecTest, StoresTheNameAndGoalAfterTheIntervalRecord) {
    PhaseStatsRec r;
    r.theName = "top";
    r.theDuration = Time(3, 4);
    r.theGoal.theXactCount = 1000;
    // The interval record has the same duration and is otherwise as constructed, so its bytes must
    // equal the start of the phase record.
    StatIntvlRec interval;
    interval.theDuration = Time(3, 4);
    const std::string intervalBytes = payloadOf(interval);
    const std::string payload = payloadOf(r);
    // substr() throws when it starts beyond the end, so a payload that is too short has to stop
    // the test here.
    ASSERT_GT(payload.size(), intervalBytes.size() + 20);
    EXPECT_EQ(payload.substr(0, intervalBytes.size()), intervalBytes);
    // The 20 bytes are the name's length, its four characters with the NUL, and three words of the
    // goal. An unset duration is stored as -1, -1. The explicit length of 4 is needed because the
    // string would otherwise end before the NUL.
    EXPECT_EQ(payload.substr(intervalBytes.size(), 20),
              be(4) + std::string("top\0", 4) + words({-1, -1, 1000}));
}

TEST_F(PhaseStatsRecTest, StoreAndLoadRoundTrip) {
    const PhaseStatsRec stored = filled("top");
    PhaseStatsRec loaded;
    reload(stored, loaded);

    EXPECT_EQ(loaded.theDuration, stored.theDuration);
    EXPECT_EQ(loaded.theOkXactCnt, stored.theOkXactCnt);
    EXPECT_EQ(loaded.theErrXactCnt, stored.theErrXactCnt);
    EXPECT_EQ(loaded.theRetrXactCnt, stored.theRetrXactCnt);
    expectLoaded(loaded.theConnTtl, stored.theConnTtl);
    expectLoaded(loaded.theBasic.theHits.rptm(), stored.theBasic.theHits.rptm());

    EXPECT_EQ(loaded.theName, "top");
    EXPECT_EQ(loaded.theGoal.theDuration, stored.theGoal.theDuration);
    EXPECT_EQ(loaded.theGoal.theXactCount, stored.theGoal.theXactCount);
    EXPECT_EQ(loaded.theGoal.theFillSize, stored.theGoal.theFillSize);
    expectLoaded(loaded.theGoal.theErrors.theRatio, stored.theGoal.theErrors.theRatio);
    EXPECT_EQ(loaded.theGoal.theErrors.theCount, stored.theGoal.theErrors.theCount);
    // The count must match before the loop, which uses it to index both records.
    ASSERT_EQ(loaded.theContType.count(), stored.theContType.count());
    for (int32_t t = 0; t < stored.theContType.count(); ++t)
        expectLoaded(loaded.theContType.stats(t), stored.theContType.stats(t));
    for (int32_t ck = 0; ck < 3; ++ck) {
        expectLoaded(loaded.theConnClose.useHist(ck), stored.theConnClose.useHist(ck));
        expectLoaded(loaded.theConnClose.ttlHist(ck), stored.theConnClose.ttlHist(ck));
    }
    expectLoaded(loaded.theSoRead, stored.theSoRead);
    expectLoaded(loaded.theSoWrite, stored.theSoWrite);
    expectLoaded(loaded.theBasicHist, stored.theBasicHist);
    expectLoaded(loaded.theRediredReqHist, stored.theRediredReqHist);
    expectLoaded(loaded.theRepToRedirHist, stored.theRepToRedirHist);
    expectLoaded(loaded.theImsHist, stored.theImsHist);
    expectLoaded(loaded.theReloadHist, stored.theReloadHist);
    expectLoaded(loaded.theIcpHist, stored.theIcpHist);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(loaded.theOidGen.need(k), stored.theOidGen.need(k));
        EXPECT_EQ(loaded.theOidGen.lack(k), stored.theOidGen.lack(k));
        EXPECT_EQ(loaded.theOidGen.gen(k), stored.theOidGen.gen(k));
    }
    // Both the total and the count looked up by error must return, so the error's identity is
    // stored along with its number.
    EXPECT_EQ(loaded.theErrors.count(), 2);
    EXPECT_EQ(loaded.theErrors.count(Error(5)), 2);

    // Equal reports also cover values that are not compared one by one above.
    EXPECT_EQ(reportOf(loaded, "p."), reportOf(stored, "p."));
}

TEST_F(PhaseStatsRecTest, ReportOpensWithTheNameThenTheIntervalAndTheGoal) {
    const std::vector<std::string> report = lines(reportOf(filled("top"), "p."));
    ASSERT_GT(report.size(), 2u);
    // The name line carries no prefix, unlike the lines after it.
    EXPECT_EQ(report[0], "name:\t top");
    // rfind() with position 0 can match only at the start, which makes this a check of how the
    // line begins.
    EXPECT_EQ(report[1].rfind("p.req.rate:\t ", 0), 0u) << report[1];

    // The duration line is searched for rather than indexed, so the number of interval lines
    // before it may change. If it is missing, the loop stops at the size and the next check ends
    // the test before an index goes out of range.
    size_t at = 0;
    while (at < report.size() && report[at] != "p.duration:\t 10.00")
        ++at;
    ASSERT_LT(at + 3, report.size());
    EXPECT_EQ(report[at + 1], "p.goal.duration:\t 1800.00");
    EXPECT_EQ(report[at + 2], "p.goal.xactions:\t 1000");
    // The ratio is reported in percent: 0.05 becomes 5.00.
    EXPECT_EQ(report[at + 3], "p.goal.errors.ratio:\t 5.00");
}

TEST_F(PhaseStatsRecTest, ReportHistogramsInOrder) {
    const std::vector<std::string> report = lines(reportOf(filled("top"), "p."));
    std::vector<std::string> heads;
    std::vector<std::string> counts; // each histogram's count line opens its seven lines
    for (size_t i = 0; i < report.size(); ++i) {
        // The count line is found seven lines before the "hist:" line. Testing i first matters for
        // the subtraction below, which would wrap around for a smaller index.
        if (endsWith(report[i], "hist:") && i >= 7) {
            heads.push_back(report[i]);
            counts.push_back(report[i - 7]);
        }
    }
    const std::vector<std::string> expected = {
        "p.rep.rptm.",
        "p.rep.size.",
        "p.basic.rptm.",
        "p.basic.size.",
        "p.ims.rptm.",
        "p.ims.size.",
        "p.hit.rptm.",
        "p.hit.size.",
        "p.miss.rptm.",
        "p.miss.size.",
        "p.redired_req.rptm.",
        "p.redired_req.size.",
        "p.rep_to_redir.rptm.",
        "p.rep_to_redir.size.",
        "p.ims.sc200.rptm.",
        "p.ims.sc200.size.",
        "p.ims.sc304.rptm.",
        "p.ims.sc304.size.",
        "p.reload.rptm.",
        "p.reload.size.",
        "p.icp.hit.rptm.",
        "p.icp.hit.size.",
        "p.icp.miss.rptm.",
        "p.icp.miss.size.",
        "p.conn_close.busy.use.",
        "p.conn_close.busy.ttl.",
        "p.conn_close.idle_local.use.",
        "p.conn_close.idle_local.ttl.",
        "p.conn_close.idle_foreign.use.",
        "p.conn_close.idle_foreign.ttl.",
        "p.so_read.size.",
        "p.so_write.size.",
    };
    // The lists must be equally long before they are compared by index; this also makes sure that
    // counts[20] exists.
    ASSERT_EQ(heads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(heads[i], expected[i] + "hist:");

    // the sums: basic is hits and misses, ims both halves, rep all HTTP replies
    EXPECT_EQ(counts[0], "p.rep.rptm.count:  \t 7");
    EXPECT_EQ(counts[2], "p.basic.rptm.count:  \t 2");
    EXPECT_EQ(counts[4], "p.ims.rptm.count:  \t 2");
    EXPECT_EQ(counts[20], "p.icp.hit.rptm.count:  \t 1");
}

TEST_F(PhaseStatsRecTest, ReportClosesWithTheCountsOfContentConnectionsAndErrors) {
    const PhaseStatsRec r = filled("top");
    const std::string report = reportOf(r, "p.");
    size_t last = 0;
    for (const char *section :
         {"\np.cont_type.categories:\t 1\n", "\np.cont_type.image.size.",
          "\np.conn_close.categories:\t 3\n", "\np.so_read.size.count:", "\np.so_write.size.count:",
          "\np.oid_gen.categories.count:\t 3\n", "\np.errors.count:\t 2\n"}) {
        // Each search starts where the last section was found, so the sections must come in this
        // order.
        const size_t at = report.find(section, last);
        ASSERT_NE(at, std::string::npos) << section;
        // The position stays at the start of the match, not its end, because neighbouring sections
        // share a newline: it ends one pattern and begins the next.
        last = at;
    }
    // Error 5 is the only one recorded, so its 2 occurrences make 100.00 percent of the table.
    EXPECT_TRUE(endsWith(report, "p.oid_gen.gen.rep_pub.count:\t 0\n"
                                 "p.errors.count:\t 2\n"
                                 "p.errors.tbl:\n"
                                 "#count    count% explanation\n"
                                 "        2 100.00 \"(s5) " +
                                     std::string(Error(5).str()) + "\"\n\n"));
}
