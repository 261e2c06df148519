// Choosing a repeated name: the working-set window, the hot set, and configuration.
#include "runtime/PopModel.h"

#include "base/PopDistr.h"
#include "base/PopUnif.h"
#include "runtime/PopModelCfg.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Gives the lowest or the highest object number, so a case shows its range's ends.
class EdgeDistr : public PopDistr {
public:
    explicit EdgeDistr(const bool aHigh) : high(aHigh) {}
    int choose(RndGen &, const int n) const override { return high ? n : 1; }
    std::ostream &print(std::ostream &os) const override { return os << "edge"; }

private:
    bool high;
};

PopModel model(const PopDistr &distr, const double prob, const double frac) {
    PopModelCfg cfg;
    cfg.popDistr = &distr;
    cfg.hotSetProb = prob;
    cfg.hotSetFrac = frac;
    PopModel m;
    m.configure(cfg);
    return m;
}

TEST(PopModel, ChooseStaysInTheWindow) {
    const struct {
        double prob, frac;
        int32_t wss, size, hot;
        int32_t min, max;
        bool hotFlag;
    } cases[] = {
        {-1, 1, 100, 1000, 950, 901, 1000, false}, // the newest wss names
        {-1, 1, -1, 1000, 500, 1, 1000, false},    // an open set: every name
        {0, 1, 100, 1000, 950, 901, 1000, false},  // probability 0 is off too
        {-1, 1, 1000, 1000, 0, 1, 1000, false},    // a set as large as the world
        {-1, 1, 1, 1, 1, 1, 1, false},
        {1, 0.25, 100, 1000, 950, 926, 950, true},  // 25 names that end at the hot position
        {1, 0.25, 100, 1000, 10, 1, 25, true},      // the first 25 when it is below them
        {1, 0.125, 100, 1000, 950, 938, 950, true}, // 12.5 rounds up to 13
        {1, 0.001, 100, 1000, 950, 950, 950, true}, // at least one name
        {1, 3, 100, 1000, 950, 651, 950, true},     // wider than the set
        {1, 1e12, 100, 1000, 950, 1, 1000, true},   // wider than the world
        {1, 0.25, -1, 1000, 500, 1, 1000, true},    // open: only the flag changes
    };
    const EdgeDistr low(false), high(true);
    for (const auto &c : cases) {
        for (const EdgeDistr *distr : {&low, &high}) {
            RndGen gen(7);
            bool hot = !c.hotFlag;
            const int32_t name =
                model(*distr, c.prob, c.frac).choose(gen, c.size, c.wss, c.hot, hot);
            EXPECT_EQ(name, distr == &low ? c.min : c.max)
                << c.prob << " " << c.frac << " " << c.wss << " " << c.size << " " << c.hot;
            EXPECT_EQ(hot, c.hotFlag) << c.prob << " " << c.frac << " " << c.wss;
        }
    }
}

TEST(PopModel, HotSetDrawOnlyWhenItIsOn) {
    const PopUnif unif;
    for (const double prob : {-1.0, 0.0}) {
        RndGen gen(7), fresh(7);
        bool hot = true;
        model(unif, prob, 1).choose(gen, 1000, -1, 0, hot);
        fresh.trial(); // the uniform distribution's draw
        EXPECT_EQ(gen.trial(), fresh.trial()) << prob;
    }
    // one draw in two lands in the hot set
    RndGen gen(7);
    const PopModel half = model(unif, 0.5, 0.1);
    int hotCount = 0;
    for (int i = 0; i < 10000; ++i) {
        bool hot = false;
        const int32_t name = half.choose(gen, 1000, 100, 950, hot);
        EXPECT_GE(name, hot ? 941 : 901);
        EXPECT_LE(name, hot ? 950 : 1000);
        hotCount += hot;
    }
    EXPECT_NEAR(hotCount, 5000, 300);
}

TEST(PopModel, ChooseNeedsAWorkingSetAndNames) {
    const PopUnif unif;
    const PopModel m = model(unif, -1, 1);
    RndGen gen(1);
    bool hot = false;
    EXPECT_DEATH(m.choose(gen, 10, 0, 0, hot), "wss != 0");
    EXPECT_DEATH(m.choose(gen, 0, -1, 0, hot), "lastOid > 0");
}

TEST(PopModel, ConfigureKeepsDefaultsForUnsetMembers) {
    const PopUnif unif;
    PopModelCfg cfg;
    cfg.popDistr = &unif;
    PopModel m;
    m.configure(cfg);
    EXPECT_EQ(m.popDistr(), &unif);
    EXPECT_EQ(m.hotSetProb(), -1);
    EXPECT_EQ(m.hotSetFrac(), 1.0);

    cfg.hotSetProb = 0.3;
    cfg.hotSetFrac = 0.2;
    m.configure(cfg);
    EXPECT_EQ(m.hotSetProb(), 0.3);
    EXPECT_EQ(m.hotSetFrac(), 0.2);
}

TEST(PopModel, ConfigureWithoutDistributionEndsTheProgram) {
    PopModelCfg cfg;
    cfg.loc = FileLoc("test.wkx", 12);
    cfg.hotSetProb = 0.5;
    PopModel m;
    EXPECT_EXIT(m.configure(cfg), testing::ExitedWithCode(254),
                "^test\\.wkx:12: popularity distribution is required if PopModel is used\n$");
}

} // namespace
