// Distribution values and their lmt, now and nmt qualifiers.
#include "ScalarTestUtil.h"

#include "wkx/DistrSym.h"
#include "wkx/WkxQualifSym.h"
#include "xstd/ExpDistr.h"
#include "xstd/UnifDistr.h"

#include <gtest/gtest.h>

using wkxtest::AtTestLoc;
using wkxtest::Literally;
using wkxtest::Printed;

namespace {

// The distributions are members of the fixture because the symbols refer to them by pointer; they
// must outlive each symbol a test makes.
class DistrSymTest : public testing::Test {
protected:
    DistrSymTest() : day(86400), unif(1.0, 2.0) {}

    // a symbol as the built-in functions make it, located at the test location
    DistrSym Located(const char *type, RndDistr *distr) {
        DistrSym sym(type, distr);
        sym.setLoc(wkxtest::TestLoc());
        return sym;
    }

    ExpDistr day;
    UnifDistr unif;
};

TEST_F(DistrSymTest, PrintedForms) {
    EXPECT_EQ(Printed(DistrSym("time_distr", &day)), "exp(86400.00)");
    EXPECT_EQ(Printed(DistrSym("size_distr", nullptr)), "<none>");
    EXPECT_EQ(Printed(QualifSym(QualifSym::qfLmt)), "lmt");
    EXPECT_EQ(Printed(QualifSym(QualifSym::qfNow)), "now");
    EXPECT_EQ(Printed(QualifSym(QualifSym::qfNmt)), "nmt");
    EXPECT_EQ(Printed(QualifSym(QualifSym::qfNone)), "");
}

// A symbol answers to its own type name and to its bases. `size_distr` is refused although the
// same class serves it, since the name given to the constructor decides.
TEST_F(DistrSymTest, TypeNames) {
    const DistrSym distr("time_distr", &day);
    EXPECT_TRUE(distr.isA("time_distr"));
    EXPECT_TRUE(distr.isA("Distr"));
    EXPECT_TRUE(distr.isA("Expression"));
    EXPECT_FALSE(distr.isA("time"));
    EXPECT_FALSE(distr.isA("size_distr"));

    const QualifSym q(QualifSym::qfNow);
    EXPECT_EQ(q.type(), "qualifier");
    EXPECT_TRUE(q.isA("Qualif"));
    EXPECT_TRUE(q.isA("Expression"));
    EXPECT_EQ(q.kind(), QualifSym::qfNow);
    // The numeric values are pinned as well as the names, so reordering the enumerators fails
    // here.
    EXPECT_EQ(QualifSym::qfNone, 0);
    EXPECT_EQ(QualifSym::qfLmt, 1);
    EXPECT_EQ(QualifSym::qfNow, 2);
    EXPECT_EQ(QualifSym::qfNmt, 3);
}

// Asking for a base type still gives a copy whose type is `time_distr`; the requested name only
// decides whether a copy is allowed. Unrelated types, and an array of its own type, give null and
// do not end the run.
TEST_F(DistrSymTest, Conversions) {
    const DistrSym distr("time_distr", &day);
    for (const char *type : {"time_distr", "Distr", "Expression"}) {
        SCOPED_TRACE(type);
        const std::unique_ptr<SynSym> copy = distr.dupe(type);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->type(), "time_distr");
        // the distribution is shared, not copied
        EXPECT_EQ(dynamic_cast<const DistrSym &>(*copy).distr(), &day);
    }
    EXPECT_FALSE(distr.dupe("size_distr"));
    EXPECT_FALSE(distr.dupe("time"));
    EXPECT_FALSE(distr.dupe("time_distr[]"));

    const QualifSym q(QualifSym::qfNmt);
    const std::unique_ptr<SynSym> qcopy = q.dupe("Qualif");
    ASSERT_TRUE(qcopy);
    EXPECT_EQ(dynamic_cast<const QualifSym &>(*qcopy).kind(), QualifSym::qfNmt);
    EXPECT_FALSE(q.dupe("time_distr"));
}

// The qualifier is the left operand and the distribution the right one. The result is a new symbol
// that carries the kind and the operator and points to the same distribution, which is why the
// operand can be reused for each case.
TEST_F(DistrSymTest, QualifyingMakesAQualifiedCopy) {
    const struct {
        QualifSym::Kind kind;
        const char *printed;
    } cases[] = {
        {QualifSym::qfLmt, "lmt+exp(86400.00)"},
        {QualifSym::qfNow, "now+exp(86400.00)"},
        {QualifSym::qfNmt, "nmt+exp(86400.00)"},
    };
    const DistrSym distr("time_distr", &day);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printed);
        const std::unique_ptr<SynSym> result = QualifSym(c.kind).bnOper("+", distr);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->type(), "time_distr");
        EXPECT_EQ(Printed(*result), c.printed);
        const auto &qualified = dynamic_cast<const DistrSym &>(*result);
        ASSERT_TRUE(qualified.qualifier());
        EXPECT_EQ(qualified.qualifier()->kind(), c.kind);
        EXPECT_EQ(qualified.qualifOp(), "+");
        EXPECT_EQ(qualified.distr(), &day);
    }
    // the operand keeps no qualifier
    EXPECT_FALSE(distr.qualifier());
    EXPECT_EQ(Printed(distr), "exp(86400.00)");
}

// Qualifiers do not stack: applying `lmt` to `now+exp(86400.00)` gives `lmt+exp(86400.00)`. The
// operand of the second step keeps its `now`, as the replacement happens in the copy.
TEST_F(DistrSymTest, QualifyingReplacesAQualifierAndTakesTheIntZero) {
    const std::unique_ptr<SynSym> now =
        QualifSym(QualifSym::qfNow).bnOper("+", DistrSym("time_distr", &day));
    const std::unique_ptr<SynSym> lmt = QualifSym(QualifSym::qfLmt).bnOper("+", *now);
    EXPECT_EQ(Printed(*lmt), "lmt+exp(86400.00)");
    EXPECT_EQ(Printed(*now), "now+exp(86400.00)");

    // the int 0 becomes an empty time distribution
    const std::unique_ptr<SynSym> empty = QualifSym(QualifSym::qfLmt).bnOper("+", WkxIntSym(0));
    EXPECT_EQ(empty->type(), "time_distr");
    EXPECT_EQ(Printed(*empty), "lmt+<none>");
}

// Each of these errors ends the process, so EXPECT_EXIT runs the statement in a child process and
// checks the exit code and the error text there. The first pattern is anchored at both ends, so
// extra output fails too.
TEST_F(DistrSymTest, QualifyingErrors) {
    const QualifSym nmt(QualifSym::qfNmt);
    // located at the right operand
    EXPECT_EXIT(nmt.bnOper("+", Located("float_distr", &unif)), testing::ExitedWithCode(255),
                "^" + AtTestLoc("`time_distr' expected after a qualifier; got `float_distr'") +
                    "\n$");
    EXPECT_EXIT(nmt.bnOper("+", *wkxtest::Sym("5sec")), testing::ExitedWithCode(255),
                AtTestLoc("`time_distr' expected after a qualifier; got `time'"));
    // Only the int 0 stands for an empty distribution; 1 is refused like other types.
    EXPECT_EXIT(nmt.bnOper("+", *wkxtest::Sym("1")), testing::ExitedWithCode(255),
                AtTestLoc("`time_distr' expected after a qualifier; got `int'"));
    // This operand has no test location, so just the end of the message is matched.
    EXPECT_EXIT(nmt.bnOper("+", QualifSym(QualifSym::qfLmt)), testing::ExitedWithCode(255),
                "got `qualifier'");

    // For an operator that does not apply, the error is placed at the left operand, so here the
    // qualifier itself needs a location while the distribution has none.
    QualifSym lmt(QualifSym::qfLmt);
    lmt.setLoc(wkxtest::TestLoc());
    EXPECT_EXIT(lmt.bnOper("-", DistrSym("time_distr", &day)), testing::ExitedWithCode(255),
                AtTestLoc("binary operator `-' cannot be applied to types `qualifier' and "
                          "`time_distr'"));
    EXPECT_EXIT(lmt.unOper("-"), testing::ExitedWithCode(255),
                AtTestLoc("type `qualifier' has no unary operator `-'"));

    // only a qualifier on the left qualifies
    EXPECT_EXIT(Located("time_distr", &day).bnOper("+", lmt), testing::ExitedWithCode(255),
                AtTestLoc("binary operator `+' cannot be applied to types `time_distr' and "
                          "`qualifier'"));
    EXPECT_EXIT(Located("time_distr", &day).unOper("-"), testing::ExitedWithCode(255),
                AtTestLoc("type `time_distr' has no unary operator `-'"));

    // the interpreter never makes a qualifier without a kind
    EXPECT_DEATH(QualifSym(QualifSym::qfNone).bnOper("+", DistrSym("time_distr", &day)),
                 Literally("assertion failed: 'theKind != qfNone'"));
}

// A clone shares the distribution but gets a qualifier of its own, hence the two qualifier
// addresses must differ.
TEST_F(DistrSymTest, CopiesOwnTheirQualifiers) {
    const std::unique_ptr<SynSym> qualified =
        QualifSym(QualifSym::qfLmt).bnOper("+", DistrSym("time_distr", &day));
    const auto &orig = dynamic_cast<const DistrSym &>(*qualified);
    {
        // The clone is changed and then destroyed at the end of this block, before the original is
        // read again. If both held one qualifier, the checks after the block would read a freed
        // object.
        std::unique_ptr<SynSym> member = qualified->clone("time_distr");
        ASSERT_TRUE(member);
        auto &copy = dynamic_cast<DistrSym &>(*member);
        ASSERT_TRUE(copy.qualifier());
        EXPECT_NE(copy.qualifier(), orig.qualifier());
        EXPECT_EQ(Printed(copy), "lmt+exp(86400.00)");
        // A null qualifier with an empty operator removes the current one, and the plain form
        // prints again.
        copy.setQualif(nullptr, "");
        EXPECT_EQ(Printed(copy), "exp(86400.00)");
    }
    ASSERT_TRUE(orig.qualifier());
    EXPECT_EQ(orig.qualifier()->kind(), QualifSym::qfLmt);
    EXPECT_EQ(Printed(orig), "lmt+exp(86400.00)");
}

// The local qualifier is gone when the block ends, so the reads after it hold only if setQualif()
// stored a copy and not the pointer.
TEST_F(DistrSymTest, SetQualifKeepsACopy) {
    DistrSym distr("time_distr", &day);
    {
        const QualifSym now(QualifSym::qfNow);
        distr.setQualif(&now, "+");
    }
    ASSERT_TRUE(distr.qualifier());
    EXPECT_EQ(distr.qualifier()->kind(), QualifSym::qfNow);
    // its own qualifier again
    distr.setQualif(distr.qualifier(), "+");
    // The argument was the qualifier the symbol already owned, so setQualif() must not free the
    // old one before it is done with the argument.
    EXPECT_EQ(Printed(distr), "now+exp(86400.00)");
}

} // namespace
