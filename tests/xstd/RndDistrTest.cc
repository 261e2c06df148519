// The distribution kinds: trials, moments, printed forms and parameter checks.
#include "xstd/ConstDistr.h"
#include "xstd/ExpDistr.h"
#include "xstd/LognDistr.h"
#include "xstd/NormDistr.h"
#include "xstd/Rnd.h"
#include "xstd/SeqDistr.h"
#include "xstd/String.h"
#include "xstd/UnifDistr.h"
#include "xstd/ZipfDistr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The uniform values a generator seeded with 1 gives: 16807, 282475249, ... times 2^-31.
std::vector<double> seedOneUnits(int n) {
    RndGen gen(1);
    std::vector<double> units;
    for (int i = 0; i < n; ++i)
        units.push_back(gen.trial() / 2147483648.0);
    return units;
}

// Twelve uniform values between 0 and 1 have mean 6 and variance 1 in sum, so taking off 6 gives
// roughly a standard normal value. The vector must hold at least from + 12 values.
double sumMinusSix(const std::vector<double> &u, int from) {
    double sum = 0;
    for (int i = from; i < from + 12; ++i)
        sum += u[i];
    return sum - 6;
}

std::string printed(const RndDistr &d) {
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.precision(2);
    os << d;
    return os.str();
}

Array<double> params(std::initializer_list<double> values) {
    Array<double> a;
    for (double v : values)
        a.append(v);
    return a;
}

using Maker = std::function<std::unique_ptr<RndDistr>(RndGen *)>;

// Pairs a factory with what the result should report about itself. A factory is used because each
// test supplies its own generator.
struct KindCase {
    const char *label;
    Maker make;
    const char *name;
    const char *print; // fixed notation, 2 decimals
    double mean;
    double stdDev;
};

// For unif(1, 7) the deviation is the width 6 over the root of 12, about 1.73. For logn with mean
// 10 and deviation 5, the variance of the underlying normal is ln(1 + 25/100) = 0.223, so its
// deviation is 0.47 and its mean ln(10) - 0.112 = 2.19. zipf and seq are expected to report mean
// -1 and deviation 0.
std::vector<KindCase> kindCases() {
    return {
        {"const", [](RndGen *g) { return std::make_unique<ConstDistr>(g, 3); }, "const",
         "const(3.00)", 3, 0},
        {"unif", [](RndGen *g) { return std::make_unique<UnifDistr>(g, 1, 7); }, "unif",
         "unif(1.00, 7.00)", 4, 6 / std::sqrt(12.0)},
        {"exp", [](RndGen *g) { return std::make_unique<ExpDistr>(g, 13); }, "exp", "exp(13.00)",
         13, 13},
        {"norm", [](RndGen *g) { return std::make_unique<NormDistr>(g, 3, 1); }, "norm",
         "norm(3.00, 1.00)", 3, 1},
        // printed with the parameters of the underlying normal distribution
        {"logn", [](RndGen *g) { return LognDistr::ViaMean(g, 10, 5); }, "logn", "logn(2.19, 0.47)",
         10, 5},
        {"zipf", [](RndGen *g) { return std::make_unique<ZipfDistr>(g, 7); }, "zipf", "zipf(7)", -1,
         0},
        {"seq", [](RndGen *g) { return std::make_unique<SeqDistr>(g, 5); }, "seq", "seq(5)", -1, 0},
    };
}

} // namespace

TEST(RndDistrTest, KindsReportNameMomentsAndPrintedForm) {
    for (const KindCase &c : kindCases()) {
        SCOPED_TRACE(c.label);
        RndGen gen(1);
        const std::unique_ptr<RndDistr> d = c.make(&gen);
        EXPECT_STREQ(c.name, d->pdfName());
        EXPECT_EQ(c.print, printed(*d));
        // Compared with a tolerance, since logn works its moments back from the rounded
        // logarithms.
        EXPECT_NEAR(c.mean, d->mean(), 1e-9);
        EXPECT_NEAR(c.stdDev, d->stdDev(), 1e-9);
    }
}

TEST(RndDistrTest, PrintFollowsTheStreamFormat) {
    std::ostringstream os;
    os << ExpDistr(2.5) << ' ' << UnifDistr(1, 8);
    EXPECT_EQ("exp(2.5) unif(1, 8)", os.str());
}

TEST(RndDistrTest, FirstTrialsFromGeneratorSeededWithOne) {
    // Two trials of norm use up 12 values each, which makes 24; the other kinds need at most the
    // first two.
    const std::vector<double> u = seedOneUnits(24);
    struct TrialCase {
        const char *label;
        Maker make;
        std::vector<double> expected;
    };
    const double normFirst = 3 + 2 * sumMinusSix(u, 0);
    const double normSecond = 3 + 2 * sumMinusSix(u, 12);
    // The expected values are worked out from the same uniform values. The second one is about
    // 0.1315, so unif(2, 4) gives 2 + 0.1315 * 2 = 2.263, and zipf(1000) gives 1001 to the power
    // 0.1315, about 2.48, rounded down to 2. seq counts up from its parameter.
    const std::vector<TrialCase> cases = {
        {"const", [](RndGen *g) { return std::make_unique<ConstDistr>(g, 3); }, {3, 3}},
        {"unif",
         [](RndGen *g) { return std::make_unique<UnifDistr>(g, 2, 4); },
         {2 + u[0] * 2, 2 + u[1] * 2}},
        {"unif lo = hi", [](RndGen *g) { return std::make_unique<UnifDistr>(g, 5, 5); }, {5, 5}},
        {"exp",
         [](RndGen *g) { return std::make_unique<ExpDistr>(g, 10); },
         {-std::log(u[0]) * 10, -std::log(u[1]) * 10}},
        {"norm",
         [](RndGen *g) { return std::make_unique<NormDistr>(g, 3, 2); },
         {normFirst, normSecond}},
        {"logn",
         [](RndGen *g) { return std::make_unique<LognDistr>(g, 3, 2); },
         {std::exp(normFirst), std::exp(normSecond)}},
        {"zipf",
         [](RndGen *g) { return std::make_unique<ZipfDistr>(g, 1000); },
         {std::floor(std::pow(1001.0, u[0])), std::floor(std::pow(1001.0, u[1]))}},
        {"zipf(1)", [](RndGen *g) { return std::make_unique<ZipfDistr>(g, 1); }, {1, 1, 1}},
        {"seq(5)", [](RndGen *g) { return std::make_unique<SeqDistr>(g, 5); }, {5, 6, 7, 8}},
    };
    for (const TrialCase &c : cases) {
        SCOPED_TRACE(c.label);
        // A new generator for each case, so that the first trial starts from u[0] again.
        RndGen gen(1);
        const std::unique_ptr<RndDistr> d = c.make(&gen);
        for (double expected : c.expected)
            EXPECT_DOUBLE_EQ(expected, d->trial());
    }
    // the example value: exp(10) starts at 117.58 with seed 1
    RndGen gen(1);
    // The first uniform value is 16807 / 2^31, about 0.0000078; minus its logarithm is 11.758,
    // times the mean 10.
    EXPECT_NEAR(117.58, ExpDistr(&gen, 10).trial(), 0.005);
}

// By the formula used above, 1 comes up in about 29 of 100 trials and 10 in about 4 of 100, so
// 10000 trials are ample to see both ends.
TEST(RndDistrTest, ZipfStaysWithinOneToN) {
    ZipfDistr d(10);
    bool sawOne = false, sawTen = false;
    for (int i = 0; i < 10000; ++i) {
        const double v = d.trial();
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
        ASSERT_EQ(std::floor(v), v);
        sawOne = sawOne || v == 1;
        sawTen = sawTen || v == 10;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawTen);
}

// After the largest 32-bit value the sequence goes on at the smallest.
TEST(RndDistrTest, SeqWrapsInsteadOfOverflowing) {
    SeqDistr d(2147483647);
    EXPECT_EQ(2147483647, d.trial());
    EXPECT_EQ(-2147483648.0, d.trial());
}

TEST(RndDistrTest, NormSamplesHaveTheirMeanAndDeviation) {
    RndGen gen(7);
    NormDistr d(&gen, 0, 1);
    const int n = 100000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        const double v = d.trial();
        sum += v;
        sumSq += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(0, mean, 0.02);
    // The variance is the mean of the squares less the square of the mean.
    EXPECT_NEAR(1, std::sqrt(sumSq / n - mean * mean), 0.02);
}

TEST(RndDistrTest, WithoutGeneratorDrawsFromDefaultSeed) {
    // The default seed is shared by the whole program, so it is put back at the end for the tests
    // that follow.
    const int32_t oldSeed = RndGen::TheDefSeed;
    RndGen::TheDefSeed = 1;
    UnifDistr d(0, 1);
    EXPECT_DOUBLE_EQ(16807 / 2147483648.0, d.trial());
    RndGen::TheDefSeed = oldSeed;
}

TEST(RndDistrTest, ReplacedGeneratorIsUsed) {
    RndGen first(5), second(1);
    UnifDistr d(&first, 0, 1);
    d.rndGen(&second);
    EXPECT_EQ(&second, d.gen());
    // With bounds 0 and 1 a trial is the uniform value itself, and 16807 is the first number from
    // seed 1. The generator seeded with 5 was therefore not used.
    EXPECT_DOUBLE_EQ(16807 / 2147483648.0, d.trial());
}

// A trial can borrow a generator for one call. The pointer to the own generator stays, and so does
// its state: the next trial matches the first one of a new generator with the same seed.
TEST(RndDistrTest, TrialWithLeavesTheOwnGeneratorUntouched) {
    RndGen own(5), borrowed(1);
    UnifDistr d(&own, 0, 1);
    EXPECT_DOUBLE_EQ(16807 / 2147483648.0, d.trialWith(borrowed));
    EXPECT_EQ(&own, d.gen());
    RndGen fresh(5); // no trial was taken from the own generator
    EXPECT_DOUBLE_EQ(fresh.trial() / 2147483648.0, d.trial());
}

// These checks return false where the constructors would abort, so text from a user can be refused
// without ending the program. Equal bounds are allowed for unif.
TEST(RndDistrTest, ParameterChecksForUserText) {
    EXPECT_TRUE(UnifDistr::ValidParams(1, 5));
    EXPECT_TRUE(UnifDistr::ValidParams(5, 5));
    EXPECT_FALSE(UnifDistr::ValidParams(5, 1));
    EXPECT_FALSE(UnifDistr::ValidParams(NAN, 1));
    EXPECT_FALSE(UnifDistr::ValidParams(0, INFINITY));

    // The parameters are mean and deviation. The mean must be above 0 because its logarithm is
    // taken, while a deviation of 0 is allowed.
    EXPECT_TRUE(LognDistr::ValidParams(10, 5));
    EXPECT_TRUE(LognDistr::ValidParams(10, 0));
    EXPECT_FALSE(LognDistr::ValidParams(0, 5));
    EXPECT_FALSE(LognDistr::ValidParams(-3, 5));
    EXPECT_FALSE(LognDistr::ValidParams(NAN, 5));
    EXPECT_FALSE(LognDistr::ValidParams(1e200, 1)); // its square overflows

    EXPECT_TRUE(ZipfDistr::ValidParams(1));
    EXPECT_FALSE(ZipfDistr::ValidParams(0));

    EXPECT_TRUE(ConstDistr::ValidParams(-3));
    EXPECT_FALSE(ConstDistr::ValidParams(NAN));
    EXPECT_TRUE(ExpDistr::ValidParams(13));
    EXPECT_FALSE(ExpDistr::ValidParams(INFINITY));
    EXPECT_TRUE(NormDistr::ValidParams(3, 1));
    EXPECT_FALSE(NormDistr::ValidParams(3, NAN));
}

// Unknown kinds give a count of -1 and false for integers. Names are matched with their case, so
// "Unif" is unknown.
TEST(RndDistrTest, KindsByNameWithTheirParameters) {
    const struct {
        const char *kind;
        int count;
        bool integers;
    } cases[] = {
        {"const", 1, false}, {"unif", 2, false}, {"exp", 1, false}, {"norm", 2, false},
        {"logn", 2, false},  {"zipf", 1, true},  {"seq", 1, true},  {"table", -1, false},
        {"Unif", -1, false}, {"", -1, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.count, RndDistr::ParamCount(c.kind)) << c.kind;
        EXPECT_EQ(c.integers, RndDistr::IntegerParams(c.kind)) << c.kind;
    }
}

// Bad values give null, while an unknown kind or a wrong number of parameters aborts, as the death
// test below shows. zipf and seq take whole numbers only: 2.5 is refused, and so is 3e9, which is
// beyond the 32-bit limit of 2147483647.
TEST(RndDistrTest, MakeBuildsTheKindOrNothing) {
    const struct {
        const char *kind;
        Array<double> params;
        const char *print; // null: no distribution
    } cases[] = {
        {"const", params({3}), "const(3.00)"},
        {"unif", params({1, 7}), "unif(1.00, 7.00)"},
        {"unif", params({5, 5}), "unif(5.00, 5.00)"},
        {"exp", params({13}), "exp(13.00)"},
        {"norm", params({3, 1}), "norm(3.00, 1.00)"},
        {"logn", params({10, 5}), "logn(2.19, 0.47)"},
        {"zipf", params({7}), "zipf(7)"},
        {"seq", params({-5}), "seq(-5)"},
        {"const", params({NAN}), nullptr},
        {"unif", params({5, 1}), nullptr},
        {"exp", params({INFINITY}), nullptr},
        {"norm", params({3, NAN}), nullptr},
        {"logn", params({0, 5}), nullptr},
        {"zipf", params({0}), nullptr},
        {"zipf", params({2.5}), nullptr},
        {"seq", params({3e9}), nullptr},
        {"seq", params({NAN}), nullptr},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<RndDistr> d = RndDistr::Make(c.kind, c.params);
        if (!c.print) {
            // The message is only put together when the check fails, and then d is not null, so it
            // can be printed.
            EXPECT_EQ(nullptr, d) << c.kind << ": " << printed(*d);
            continue;
        }
        // ASSERT stops the test here, as the lines below dereference d.
        ASSERT_NE(nullptr, d) << c.kind;
        EXPECT_EQ(c.print, printed(*d));
        // its own generator, seeded on first use
        ASSERT_NE(nullptr, d->gen()) << c.kind;
    }
}

// With deviation 0 the underlying normal has deviation 0 and mean ln(3), so each trial is
// exp(ln(3)), which is 3 up to rounding.
TEST(RndDistrTest, LognWithoutDeviationIsConstant) {
    const std::unique_ptr<LognDistr> d = LognDistr::ViaMean(nullptr, 3, 0);
    EXPECT_NEAR(3, d->mean(), 1e-9);
    EXPECT_EQ(0, d->stdDev());
    EXPECT_NEAR(3, d->trial(), 1e-9);
}

// Calls that break a precondition must stop with the text of the condition. unif takes two
// parameters and gets one in the last check; its parentheses are escaped because the text is a
// regular expression.
TEST(RndDistrDeathTest, ProgrammingErrorsAbort) {
    EXPECT_DEATH(UnifDistr(5, 1), "assertion failed: 'theHi >= theLo'");
    EXPECT_DEATH(LognDistr::ViaMean(nullptr, 0, 1), "assertion failed: 'aMean > 0'");
    EXPECT_DEATH(RndDistr::Make("table", params({1})), "assertion failed: 'k'");
    EXPECT_DEATH(RndDistr::Make("unif", params({1})),
                 "assertion failed: 'params.count\\(\\) == k->paramCount'");
}
