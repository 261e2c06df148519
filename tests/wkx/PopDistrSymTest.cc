// Popularity models as configuration values.
#include "ScalarTestUtil.h"

#include "base/PopUnif.h"
#include "base/PopZipf.h"
#include "wkx/PopDistrSym.h"

#include <gtest/gtest.h>

#include <memory>

using wkxtest::AtTestLoc;
using wkxtest::Printed;

namespace {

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
