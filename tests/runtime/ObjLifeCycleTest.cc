// Object life cycles: modification and expiry times at the edges of their settings.
#include "runtime/ObjLifeCycle.h"

#include "base/ObjTimes.h"
#include "support/runtime/ContentTestUtil.h"
#include "xstd/Clock.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// the process started at T, an hour and a half ago
class ObjLifeCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::Update(false);
        now = TheClock.time();
        // The start time is global, so TearDown puts it back for the tests that follow.
        savedStart = TheStartTime;
        // At 5400 seconds, a cycle of 3600 from T has one modification behind, at T + 3600, and
        // the next ahead, at T + 7200. T drops the microseconds, so now lies between T + 5400 and
        // T + 5401.
        T = now.tv_sec - 5400;
        TheStartTime = Time(T, 0);
    }
    void TearDown() override { TheStartTime = savedStart; }

    ObjTimes Calc(const FakeLifeCycleCfg &cfg, int32_t seed = 1) {
        ObjLifeCycle life;
        life.configure(cfg);
        ObjTimes times;
        life.calcTimes(seed, times);
        return times;
    }

    Time now;
    Time savedStart;
    int32_t T = 0;
};

TEST_F(ObjLifeCycleTest, ModificationCyclesWithoutVariance) {
    // lmt is the latest cycle point not after now and nmt the one following it. A birthday at
    // -3600 with length 4000 gives points at 400, 4400 and 8400, so 4400 and 8400 are expected. A
    // birthday still to come serves as both. Lengths below one second act as one second, giving
    // 5400 and 5401.
    const struct {
        const char *what;
        double bday;  // seconds; 0 or less counts from T
        double len;   // seconds
        int32_t lmt;  // from T
        int32_t nmt;  // from T
        bool absBday; // bday is T plus the value, given as an absolute time
    } cases[] = {
        {"birthday at the start", 0, 3600, 3600, 7200, false},
        {"birthday before the start", -3600, 4000, 4400, 8400, false},
        {"absolute birthday in the past", 5300, 3600, 5300, 8900, true},
        {"birthday still to come", 10000, 3600, 10000, 10000, true},
        {"length under a second cycles every second", 0, 0.5, 5400, 5401, false},
        {"zero length", 0, 0, 5400, 5401, false},
        {"negative length", 0, -20, 5400, 5401, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A positive value is taken as absolute time, so such rows add T, while values of 0 or
        // less are passed as they are and count from the start.
        ConstDistr bday(c.absBday ? T + c.bday : c.bday);
        ConstDistr len(c.len);
        ConstDistr zero(0);
        FakeLifeCycleCfg cfg;
        cfg.bday = &bday;
        cfg.len = &len;
        cfg.theVariance = 0;
        cfg.theWithLmt = 1;
        // An expiry of zero seconds after nmt makes exp() equal to nmt, which brings the next
        // modification into view.
        cfg.expDistrs = {&zero};
        cfg.expQualifs = {LifeCycleCfg::qfNmt};
        const ObjTimes times = Calc(cfg);
        EXPECT_EQ(times.lmt(), Time(T + c.lmt, 0));
        EXPECT_EQ(times.exp(), Time(T + c.nmt, 0)) << "nmt";
        EXPECT_TRUE(times.showLmt());
    }
}

TEST_F(ObjLifeCycleTest, ExpiryCountsFromItsQualifier) {
    ConstDistr bday(0), len(3600), minute(60);
    // With the birthday at T and length 3600, lmt is T + 3600 and nmt is T + 7200, and the minute
    // is added to either. Counting from now keeps its microseconds. An empty list gives an unknown
    // expiry.
    const struct {
        std::vector<RndDistr *> distrs;
        std::vector<LifeCycleCfg::Qualif> qualifs;
        Time exp;
    } cases[] = {
        {{}, {}, Time()},
        {{&minute}, {LifeCycleCfg::qfLmt}, Time(T + 3660, 0)},
        {{&minute}, {LifeCycleCfg::qfNow}, Time(now.tv_sec + 60, now.tv_usec)},
        {{&minute}, {LifeCycleCfg::qfNmt}, Time(T + 7260, 0)},
        // the selected item is empty
        {{nullptr}, {LifeCycleCfg::qfNone}, Time()},
    };
    for (const auto &c : cases) {
        FakeLifeCycleCfg cfg;
        cfg.bday = &bday;
        cfg.len = &len;
        cfg.expDistrs = c.distrs;
        cfg.expQualifs = c.qualifs;
        const ObjTimes times = Calc(cfg);
        EXPECT_EQ(times.exp(), c.exp) << c.distrs.size();
        EXPECT_EQ(times.lmt(), Time(T + 3600, 0));
        EXPECT_FALSE(times.showLmt()) << "with_lmt unset";
    }
}

TEST_F(ObjLifeCycleTest, WithoutLengthNothingIsKnown) {
    ConstDistr bday(0), minute(60);
    FakeLifeCycleCfg cfg;
    cfg.bday = &bday;
    cfg.theWithLmt = 1;
    cfg.expDistrs = {&minute};
    // This expiry counts from now and would not need a length, yet it must stay unknown as well.
    cfg.expQualifs = {LifeCycleCfg::qfNow};
    const ObjTimes times = Calc(cfg);
    EXPECT_FALSE(times.lmt().known());
    EXPECT_FALSE(times.exp().known());
    EXPECT_FALSE(times.showLmt());
}

TEST_F(ObjLifeCycleTest, VarianceMovesModificationsByUpToHalfALength) {
    ConstDistr bday(0), len(3600);
    for (const double variance : {0.0, 0.5, 1.0}) {
        FakeLifeCycleCfg cfg;
        cfg.bday = &bday;
        cfg.len = &len;
        cfg.theVariance = variance;
        ObjLifeCycle life;
        life.configure(cfg);
        int32_t lowest = INT32_MAX, highest = INT32_MIN;
        // Each seed stands for another object with its own shift.
        for (int32_t seed = 1; seed <= 300; ++seed) {
            ObjTimes times;
            life.calcTimes(seed, times);
            const int32_t lmt = times.lmt().tv_sec - T;
            // With variance 1 the point at T + 7200 can move back as far as T + 5400, but no
            // further.
            ASSERT_LE(lmt, 5400) << "never modified after now";
            // the nominal points T + 3600 and T + 7200 move by at most variance * 1800
            const int32_t off = lmt < 5400 ? lmt - 3600 : lmt - 7200;
            // A value below 5400 must come from the point at T + 3600. With variance 0.5 the shift
            // is at most 900, so it lies between 2700 and 4500.
            EXPECT_LE(std::abs(off), variance * 1800) << seed;
            lowest = std::min(lowest, lmt);
            highest = std::max(highest, lmt);
        }
        if (variance == 0) {
            EXPECT_EQ(lowest, 3600);
            EXPECT_EQ(highest, 3600);
        } else {
            // The limits above also hold if nothing moves, so the extremes must come close to
            // them: for variance 0.5, below 2850 and above 4350 among the 300 seeds.
            EXPECT_LT(lowest, 3600 - variance * 1500) << variance;
            EXPECT_GT(highest, 3600 + variance * 1500) << variance;
        }
    }
}

TEST_F(ObjLifeCycleTest, SharedDistributionsGiveEachObjectItsOwnTimes) {
    UnifDistr bday(-7200, 0), len(600, 3600);
    FakeLifeCycleCfg cfg;
    cfg.bday = &bday;
    cfg.len = &len;
    cfg.theVariance = 1;
    // Half makes showing lmt a matter of chance, so the draw for it has to repeat as well.
    cfg.theWithLmt = 0.5;
    ObjLifeCycle first, second;
    first.configure(cfg);
    second.configure(cfg);
    ObjTimes before, after, other;
    first.calcTimes(7, before);
    // These calls disturb the shared distributions between two calculations for seed 7. Equal
    // results show that the times follow from seed and settings, not from earlier draws.
    for (int32_t seed = 100; seed < 110; ++seed) {
        second.calcTimes(seed, other);
        bday.trial();
    }
    first.calcTimes(7, after);
    EXPECT_EQ(after.lmt(), before.lmt());
    EXPECT_EQ(after.showLmt(), before.showLmt());
    second.calcTimes(7, other);
    EXPECT_EQ(other.lmt(), before.lmt()) << "another kind with the same record agrees";
}

TEST(ObjLifeCycleDeathTest, RecordsThatCannotWork) {
    ConstDistr len(3600), minute(60);
    FakeLifeCycleCfg noBday;
    noBday.len = &len;
    // EXPECT_EXIT matches only stderr, while this message goes to the console on stdout with a
    // time prefix. The child therefore redirects stdout first; the parent's output is not
    // affected.
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ObjLifeCycle().configure(noBday);
        },
        testing::ExitedWithCode(255),
        "^[0-9.]+\\| life.wkx:7: life cycle `length' requires a `birthday'\n$");

    FakeLifeCycleCfg unqualified;
    // Any distribution will do as birthday; it only gets the record past the check made above.
    unqualified.bday = &len;
    unqualified.len = &len;
    // The empty first item needs no qualifier and passes. The second has a distribution without
    // one, and positions count from 1, hence position 2 in the message.
    unqualified.expDistrs = {nullptr, &minute};
    unqualified.expQualifs = {LifeCycleCfg::qfNone, LifeCycleCfg::qfNone};
    EXPECT_EXIT(ObjLifeCycle().configure(unqualified), testing::ExitedWithCode(254),
                "^life.wkx:7: expire distribution \\(at position 2\\) does not have a "
                "qualifier \\(e.g., `lmt' or `now'\\)\n$");
}

} // namespace
