// The popularity models: which of n objects a request picks.
#include "base/PopUnif.h"
#include "base/PopZipf.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A new generator with seed 1 for each call makes the picks repeatable and independent of earlier
// calls.
std::vector<int> Choices(const PopDistr &model, const int n, const int count) {
    RndGen gen(1);
    std::vector<int> picks;
    for (int i = 0; i < count; ++i)
        picks.push_back(model.choose(gen, n));
    return picks;
}

// seed 1 gives 16807, 282475249, 1622650073, 984943658, 1144108930, ...
TEST(PopUnif, Choose) {
    const PopUnif model;
    // The picks equal 1 + draw % 10: 16807 ends in 7 and gives 8, 282475249 ends in 9 and gives
    // 10.
    EXPECT_EQ(Choices(model, 10, 10), std::vector<int>({8, 10, 4, 9, 1, 3, 5, 9, 4, 10}));
    // With no objects the pick is still 1.
    EXPECT_EQ(Choices(model, 0, 5), std::vector<int>(5, 1));
    EXPECT_EQ(Choices(model, 1, 100), std::vector<int>(100, 1));
    for (const int pick : Choices(model, 7, 1000)) {
        EXPECT_GE(pick, 1);
        EXPECT_LE(pick, 7);
    }
}

// Traced for the third draw: 1622650073 * 2^-31 is about 0.756, 1000 to that power is about 184.8,
// and 1000 - 184 gives 816.
TEST(PopZipf, Choose) {
    // 1000 - floor(1000 ^ (r * 2^-31))
    EXPECT_EQ(Choices(PopZipf(1), 999, 10),
              std::vector<int>({999, 998, 816, 977, 961, 996, 999, 892, 891, 364}));
    EXPECT_EQ(Choices(PopZipf(0.6), 1, 100), std::vector<int>(100, 1));
    for (const int pick : Choices(PopZipf(2.5), 50, 1000)) {
        EXPECT_GE(pick, 1);
        EXPECT_LE(pick, 50);
    }
    // the largest n still counts n + 1 exactly
    for (const int pick : Choices(PopZipf(1), std::numeric_limits<int>::max(), 100))
        EXPECT_GE(pick, 1);
}

TEST(PopZipf, StaysInRangeWhereRoundingWouldLeaveIt) {
    // u ^ 1e-300 rounds to 1, which would give object 0
    EXPECT_EQ(Choices(PopZipf(1e-300), 999, 20), std::vector<int>(20, 1));
    // no objects: like the uniform model
    EXPECT_EQ(Choices(PopZipf(1), 0, 5), std::vector<int>(5, 1));
}

TEST(PopZipf, Domain) {
    EXPECT_TRUE(PopZipf::ValidAlpha(0.6));
    EXPECT_TRUE(PopZipf::ValidAlpha(1e-300));
    EXPECT_FALSE(PopZipf::ValidAlpha(0));
    EXPECT_FALSE(PopZipf::ValidAlpha(-1));
    // NaN compares false with everything, so a check written as "alpha <= 0 is bad" would let it
    // through.
    EXPECT_FALSE(PopZipf::ValidAlpha(std::nan("")));
    EXPECT_FALSE(PopZipf::ValidAlpha(std::numeric_limits<double>::infinity()));
    // The constructor asserts on a value that ValidAlpha() refuses.
    EXPECT_DEATH(PopZipf(0), "assertion failed");
}

} // namespace
