// Popularity models and their configuration values.
#include "ScalarTestUtil.h"

#include "wkx/PopDistrSym.h"
#include "wkx/PopUnif.h"
#include "wkx/PopZipf.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using wkxtest::AtTestLoc;
using wkxtest::Printed;

namespace {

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
    EXPECT_EQ(Choices(model, 10, 10), std::vector<int>({8, 10, 4, 9, 1, 3, 5, 9, 4, 10}));
    EXPECT_EQ(Choices(model, 0, 5), std::vector<int>(5, 1));
    EXPECT_EQ(Choices(model, 1, 100), std::vector<int>(100, 1));
    for (const int pick : Choices(model, 7, 1000)) {
        EXPECT_GE(pick, 1);
        EXPECT_LE(pick, 7);
    }
}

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
    EXPECT_FALSE(PopZipf::ValidAlpha(std::nan("")));
    EXPECT_FALSE(PopZipf::ValidAlpha(std::numeric_limits<double>::infinity()));
    EXPECT_DEATH(PopZipf(0), "assertion failed");
}

TEST(PopDistrSym, PrintedForms) {
    const PopUnif unif;
    const PopZipf zipf(0.6);
    EXPECT_EQ(Printed(PopDistrSym("PopDistr", &unif)), "popUnif()");
    EXPECT_EQ(Printed(PopDistrSym("PopDistr", &zipf)), "popZipf(0.60)");
    EXPECT_EQ(Printed(PopDistrSym("PopDistr", nullptr)), "<none>");
}

TEST(PopDistrSym, TypesAndCopies) {
    const PopZipf zipf(0.6);
    const PopDistrSym sym("PopDistr", &zipf);
    EXPECT_TRUE(sym.isA("PopDistr"));
    EXPECT_TRUE(sym.isA("Expression"));
    EXPECT_FALSE(sym.isA("Distr"));
    for (const char *type : {"PopDistr", "Expression"}) {
        const std::unique_ptr<SynSym> copy = sym.dupe(type);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->type(), "PopDistr");
        // the model is shared, not copied
        EXPECT_EQ(dynamic_cast<const PopDistrSym &>(*copy).popDistr(), &zipf);
    }
    EXPECT_FALSE(sym.dupe("PopModel"));
    EXPECT_FALSE(sym.dupe("float"));
}

TEST(PopDistrSym, NoOperators) {
    const PopUnif unif;
    PopDistrSym sym("PopDistr", &unif);
    sym.setLoc(wkxtest::TestLoc());
    EXPECT_EXIT(sym.bnOper("*", WkxIntSym(2)), testing::ExitedWithCode(255),
                AtTestLoc("binary operator `*' cannot be applied to types `PopDistr' and `int'"));
    EXPECT_EXIT(sym.unOper("-"), testing::ExitedWithCode(255),
                AtTestLoc("type `PopDistr' has no unary operator `-'"));
}

} // namespace
