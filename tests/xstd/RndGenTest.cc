/*
 * Pins the exact number stream of RndGen, the Lehmer step x -> 16807 * x mod (2^31 - 1), together
 * with its seeding rules. The cases build a generator, draw from it with trial() and compare with
 * literal values, so a change of even one step shows up. The default seed is one static shared by
 * the whole process, which is why the fixture saves it before a case and puts it back afterwards.
 */
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The modulus. States must stay within 1..M - 1, because 0 multiplied by 16807 stays 0 forever.
constexpr int32_t M = 2147483647;

// Restores the process-wide default seed that some cases change.
class RndGenTest : public ::testing::Test {
protected:
    void SetUp() override { theSavedDefSeed = RndGen::TheDefSeed; }
    void TearDown() override { RndGen::TheDefSeed = theSavedDefSeed; }

    // Advances the caller's generator, so a second Draw continues the stream where the first one
    // stopped.
    static std::vector<int32_t> Draw(RndGen &gen, int n) {
        std::vector<int32_t> values;
        for (int i = 0; i < n; ++i)
            values.push_back(gen.trial());
        return values;
    }

private:
    int32_t theSavedDefSeed = 1;
};

// Expected streams are 16807^k * seed mod (2^31 - 1).
TEST_F(RndGenTest, FirstValuesFollowTheMinimalStandardStep) {
    // For seed 7 the first value is 7 * 16807 = 117649. For seed 1 the second is 16807^2 =
    // 282475249, still below M, so the third step is the first that needs the modulus.
    const struct {
        int32_t seed;
        std::vector<int32_t> values;
    } cases[] = {
        {1, {16807, 282475249, 1622650073, 984943658}},
        {7, {117649, 1977326743, 621132276, 452154665}},
        // 0x3FFFFFFF is what seed 0 stands for
        {0x3FFFFFFF, {1073733420, 932504199, 262416787}},
        // M - 1 = -1 mod M, so its stream is M minus the stream of seed 1
        {M - 1, {M - 16807, M - 282475249, M - 1622650073}},
    };
    for (const auto &c : cases) {
        RndGen gen(c.seed);
        EXPECT_EQ(gen.seed(), c.seed);
        EXPECT_EQ(Draw(gen, static_cast<int>(c.values.size())), c.values) << "seed " << c.seed;
    }
}

// Each value feeds the next, so a slip in any of the 10000 steps would change the last one.
TEST_F(RndGenTest, TenThousandthValueOfSeedOneIsThePublishedCheck) {
    RndGen gen(1);
    int32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = gen.trial();
    EXPECT_EQ(value, 1043618065);
}

TEST_F(RndGenTest, SeedZeroGivesTheStreamOfSeed3FFFFFFF) {
    RndGen zero(0);
    RndGen other(0x3FFFFFFF);
    // The replacement of 0 stays hidden: seed() still reports the 0 that was given.
    EXPECT_EQ(zero.seed(), 0);
    EXPECT_EQ(Draw(zero, 1000), Draw(other, 1000));
}

TEST_F(RndGenTest, ReseedingRestartsTheStream) {
    RndGen gen(1);
    // Moves the state away from its start, so that the values below can only come from the new
    // seed.
    Draw(gen, 10);
    gen.seed(7);
    EXPECT_EQ(gen.seed(), 7);
    EXPECT_EQ(gen.trial(), 117649);
    gen.seed(1);
    EXPECT_EQ(gen.trial(), 16807);
}

TEST_F(RndGenTest, NegativeSeedTakesDefaultSeedAtFirstTrial) {
    RndGen::TheDefSeed = 1;
    RndGen lazy(-1);
    EXPECT_EQ(lazy.seed(), -1);
    EXPECT_EQ(lazy.trial(), 16807);
    EXPECT_EQ(lazy.seed(), 1);

    // the default seed counts when the first trial happens, not at construction
    RndGen later(-1);
    RndGen::TheDefSeed = 7;
    EXPECT_EQ(later.trial(), 117649);
    // Changing the default after the first trial has no effect: 1977326743 is the second value of
    // seed 7.
    RndGen::TheDefSeed = 1;
    EXPECT_EQ(later.trial(), 1977326743);
}

TEST_F(RndGenTest, TrialsStayInsideTheOpenUnitInterval) {
    // 127773 is M / 16807 rounded down: 16807 * 127773 = 2147480811 is the last multiple of 16807
    // below M.
    for (const int32_t seed : {0, 1, 2, 16807, 127773, M - 1}) {
        RndGen gen(seed);
        for (int i = 0; i < 100000; ++i) {
            const int32_t t = gen.trial();
            ASSERT_GE(t, 1) << "seed " << seed;
            ASSERT_LE(t, M - 1) << "seed " << seed;
            // Scales by 2^-31. The largest trial gives (2^31 - 2) / 2^31, just below 1, and the
            // smallest gives 2^-31, just above 0.
            const double u = t * (1.0 / 2147483648.0);
            ASSERT_GT(u, 0.0);
            ASSERT_LT(u, 1.0);
        }
    }
}

TEST_F(RndGenTest, ValidSeedAcceptsExactlyTheGeneratorRange) {
    // Seeds are 64 bits wide here because M + 1 does not fit into int32_t.
    const struct {
        int64_t seed;
        bool valid;
    } cases[] = {
        {INT32_MIN, false},      {-1, false}, {0, true}, {1, true}, {M - 1, true}, {M, false},
        {int64_t{M} + 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RndGen::ValidSeed(c.seed), c.valid) << c.seed;
}

using RndGenDeathTest = RndGenTest;

TEST_F(RndGenDeathTest, OutOfRangeSeedsAbort) {
    EXPECT_DEATH(RndGen(0).seed(-1), "assertion failed: 'aSeed >= 0'");
    EXPECT_DEATH(RndGen(5).seed(INT32_MIN), "assertion failed: 'aSeed >= 0'");
    // the modulus would turn the state into 0 after one step
    EXPECT_DEATH({ RndGen gen(M); }, "assertion failed: 'aSeed != 2147483647'");
    // The constructor takes -1 as a request for the default seed, so it is the bad default that
    // aborts. The assignment happens in the death test's child process and never reaches this one.
    EXPECT_DEATH(
        {
            RndGen::TheDefSeed = -3;
            RndGen(-1).trial();
        },
        "assertion failed: 'aSeed >= 0'");
}

} // namespace
