// Type names, printed forms and conversions (dupe and clone) of the scalar values.
#include "ScalarTestUtil.h"

#include "wkx/DistrSym.h"
#include "wkx/UndefOpExprSym.h"
#include "wkx/UniqIdSym.h"

#include <gtest/gtest.h>

#include <climits>

using wkxtest::Printed;
using wkxtest::Sym;

namespace {

// Numbers are printed with two decimals, so 2.0 / 3 gives 0.67, and units are chosen by magnitude:
// 90 seconds become 1.50min, but 1536 bytes stay in bytes. Rates are brought to one second first:
// 10 per 5 seconds prints as 2.00/sec.
TEST(ScalarSym, PrintedForms) {
    // A plain array is initialised in place, which the move-only unique_ptr members need; a
    // std::vector filled from a braced list would have to copy them.
    const struct {
        std::unique_ptr<SynSym> sym;
        const char *type;
        const char *printed;
    } cases[] = {
        {std::make_unique<WkxIntSym>(-42), "int", "-42"},
        {std::make_unique<NumSym>(0.1), "float", "0.10"},
        {std::make_unique<NumSym>(2.0 / 3), "float", "0.67"},
        {std::make_unique<BoolSym>(true), "bool", "true"},
        {std::make_unique<BoolSym>(false), "bool", "false"},
        {std::make_unique<TimeSym>(0, 250000), "time", "250msec"},
        {std::make_unique<TimeSym>(90, 0), "time", "1.50min"},
        {std::make_unique<SizeSym>(BigSize(1536)), "size", "1536Byte"},
        {std::make_unique<SizeSym>(BigSize::MBy(2)), "size", "2.00MB"},
        {std::make_unique<RateSym>(10, Time(5, 0)), "rate", "2.00/sec"},
        {std::make_unique<RateSym>(7.5), "rate", "7.50/sec"},
        // a zero interval has no per-second value
        {std::make_unique<RateSym>(7, Time(0, 0)), "rate", "-1.00/sec"},
        {std::make_unique<BwidthSym>(1024), "bwidth", "1024Byte/sec"},
        {std::make_unique<BwidthSym>(1048576), "bwidth", "1.00MB/sec"},
        {std::make_unique<BwidthSym>(BigSize(2048), Time(2, 0)), "bwidth", "1024Byte/sec"},
        // no escaping
        {std::make_unique<StringSym>("a \"b\" c"), "string", "\"a \"b\" c\""},
        {std::make_unique<StringSym>(""), "string", "\"\""},
        {std::make_unique<UniqIdSym>(UniqId(0x0c2f1a90, 0x5e3a0b71, 2)), "uniq_id",
         "0c2f1a90.5e3a0b71:00000002"},
        {std::make_unique<UndefOpExprSym>(), "undefined", "<something undefined-ish>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(c.sym->type(), c.type);
        EXPECT_EQ(Printed(*c.sym), c.printed);
    }
}

// The count is divided by the interval in seconds: 3 per 500000 microseconds is 3 / 0.5 = 6. A
// rate built from a single number has an interval of one second.
TEST(ScalarSym, RatePerSecond) {
    EXPECT_DOUBLE_EQ(RateSym(10, Time(5, 0)).perSec(), 2);
    EXPECT_DOUBLE_EQ(RateSym(3, Time(0, 500000)).perSec(), 6);
    // A zero interval yields -1 in place of a division by zero, so callers have to treat a
    // negative result as "no rate".
    EXPECT_DOUBLE_EQ(RateSym(7, Time(0, 0)).perSec(), -1);
    EXPECT_DOUBLE_EQ(RateSym(4.5).perSec(), 4.5);
    EXPECT_EQ(RateSym(4.5).interval(), Time(1, 0));
}

// A value answers to the name that type() reports, to a second capitalised name and to
// "Expression", but not to "Rec", which is kept for records.
TEST(ScalarSym, AcceptedTypeNames) {
    const struct {
        std::unique_ptr<SynSym> sym;
        const char *second;
    } cases[] = {
        {std::make_unique<WkxIntSym>(1), "Int"},
        {std::make_unique<NumSym>(1), "Num"},
        {std::make_unique<BoolSym>(true), "Bool"},
        {std::make_unique<TimeSym>(1, 0), "Time"},
        {std::make_unique<SizeSym>(BigSize(1)), "Size"},
        {std::make_unique<RateSym>(1), "Rate"},
        {std::make_unique<BwidthSym>(1), "Bwidth"},
        {std::make_unique<StringSym>("s"), "String"},
        {std::make_unique<UniqIdSym>(UniqId()), "UniqId"},
        {std::make_unique<UndefOpExprSym>(), "UndefOpExpr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sym->type());
        EXPECT_TRUE(c.sym->isA(c.sym->type()));
        EXPECT_TRUE(c.sym->isA(c.second));
        EXPECT_TRUE(c.sym->isA("Expression"));
        EXPECT_FALSE(c.sym->isA(""));
        EXPECT_FALSE(c.sym->isA("Rec"));
    }
    // An int converts to a float through dupe(), yet it does not stand for one: isA() is about
    // what a value is, canCast() about what it can become.
    EXPECT_FALSE(WkxIntSym(1).isA("float"));
    EXPECT_FALSE(NumSym(1).isA("Int"));
}

// A null type marks a refused conversion; printed is then not looked at.
struct ConvCase {
    // Parsed by Sym(), whose spellings include prefixed ones such as "rate:10/1sec" and "bw:1024"
    // for types that need them.
    const char *from; // a test spelling
    const char *to;
    const char *type;    // the copy's type name; null when refused
    const char *printed; // the copy's printed form
};

// Walks through the pairs of source value and target name, and checks that dupe() and canCast()
// give the same verdict on each.
TEST(ScalarSym, Conversions) {
    // Converting to another type works only with the names tested in lower case: the int 0 becomes
    // a "time" but not a "Time", although a time value accepts both for itself. The zero rule
    // looks at the type as well as the value, so the float 0.0 is refused where the int 0 is
    // taken.
    const ConvCase cases[] = {
        // every value copies itself for the names it accepts
        {"5", "int", "int", "5"},
        {"5", "Int", "int", "5"},
        {"5", "Expression", "int", "5"},
        {"1.5", "Num", "float", "1.50"},
        {"true", "Bool", "bool", "true"},
        {"5sec", "Time", "time", "5.00sec"},
        {"1KB", "Size", "size", "1024Byte"},
        {"rate:10/1sec", "Rate", "rate", "10.00/sec"},
        {"bw:1024", "Bwidth", "bwidth", "1024Byte/sec"},
        {"\"a\"", "String", "string", "\"a\""},
        // an int becomes a float or a bool
        {"5", "float", "float", "5.00"},
        {"-3", "float", "float", "-3.00"},
        {"5", "bool", "bool", "true"},
        {"0", "bool", "bool", "false"},
        // only the int 0 becomes a time, size, rate, bwidth or empty distribution
        {"0", "time", "time", "0usec"},
        {"0", "size", "size", "0"},
        {"0", "rate", "rate", "0.00/sec"},
        {"0", "bwidth", "bwidth", "0/sec"},
        {"0", "time_distr", "time_distr", "<none>"},
        {"0", "int_distr", "int_distr", "<none>"},
        {"0", "Robot_distr", "Robot_distr", "<none>"},
        {"1", "time", nullptr, nullptr},
        {"-1", "size", nullptr, nullptr},
        {"5", "rate", nullptr, nullptr},
        {"5", "bwidth", nullptr, nullptr},
        {"5", "time_distr", nullptr, nullptr},
        // not arrays of distributions, nor the bare suffix
        {"0", "time_distr[]", nullptr, nullptr},
        {"0", "_distr", nullptr, nullptr},
        {"0", "distr", nullptr, nullptr},
        {"0", "string", nullptr, nullptr},
        {"0", "Num", nullptr, nullptr},
        {"0", "Time", nullptr, nullptr},
        {"0", "int[]", nullptr, nullptr},
        // nothing else converts across types
        {"1.5", "int", nullptr, nullptr},
        {"0.0", "time", nullptr, nullptr},
        {"1.5", "bool", nullptr, nullptr},
        {"true", "int", nullptr, nullptr},
        {"true", "float", nullptr, nullptr},
        {"5sec", "float", nullptr, nullptr},
        {"5sec", "rate", nullptr, nullptr},
        {"1KB", "float", nullptr, nullptr},
        {"1KB", "bwidth", nullptr, nullptr},
        {"rate:10/1sec", "float", nullptr, nullptr},
        {"bw:1024", "size", nullptr, nullptr},
        {"\"5\"", "int", nullptr, nullptr},
        {"\"5\"", "addr", nullptr, nullptr},
    };
    for (const ConvCase &c : cases) {
        // The first operand has to be a std::string, as two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const std::unique_ptr<ExpressionSym> from = Sym(c.from);
        ASSERT_TRUE(from);
        // A refusal comes back as a null pointer, not as an error that ends the run.
        const std::unique_ptr<SynSym> copy = from->dupe(c.to);
        if (!c.type) {
            EXPECT_FALSE(copy);
            // canCast() must refuse whatever dupe() refuses, so that callers can ask first without
            // making a copy.
            EXPECT_FALSE(from->canCast(c.to));
            continue;
        }
        ASSERT_TRUE(copy);
        // Checked apart from isA() because the two can differ: 5 copied as "Expression" is still
        // of type "int".
        EXPECT_EQ(copy->type(), c.type);
        EXPECT_TRUE(copy->isA(c.to));
        EXPECT_EQ(Printed(*copy), c.printed);
        EXPECT_TRUE(from->canCast(c.to));
    }
}

// The converted object is a real DistrSym without a distribution, so code that reads distr() must
// be ready for null.
TEST(ScalarSym, ZeroBecomesAnEmptyDistribution) {
    // The source is a temporary that is gone after this statement, so the checks below also rely
    // on the copy standing on its own.
    const std::unique_ptr<SynSym> copy = WkxIntSym(0).dupe("size_distr");
    const auto *const distr = dynamic_cast<const DistrSym *>(copy.get());
    ASSERT_TRUE(distr);
    EXPECT_FALSE(distr->distr());
    EXPECT_FALSE(distr->qualifier());
    EXPECT_TRUE(distr->isA("Distr"));
}

// An undefined value answers to all three of these names in isA(), yet dupe() refuses them.
// Accepting a name therefore does not promise a copy.
TEST(ScalarSym, UndefinedIsNeverCopied) {
    const UndefOpExprSym undef;
    EXPECT_FALSE(undef.dupe("undefined"));
    EXPECT_FALSE(undef.dupe("UndefOpExpr"));
    EXPECT_FALSE(undef.dupe("Expression"));
}

// An identifier may be handed out before its value exists. Copies hold the same shared UniqId, so
// filling it in once reaches all of them.
TEST(ScalarSym, CopiesOfAPendingIdentifierSeeItOnceMade) {
    const auto pending = std::make_shared<UniqId>();
    // Keeps the shared pointer itself, not the value at this moment; a copy of the value would
    // stay at the default UniqId.
    const UniqIdSym id(pending);
    const std::unique_ptr<SynSym> copy = id.dupe("uniq_id");
    ASSERT_TRUE(copy);
    *pending = UniqId(1, 2, 3);
    // The assignment came after the copy was made, so this value can only have arrived through the
    // shared object.
    EXPECT_EQ(dynamic_cast<const UniqIdSym &>(*copy).value(), UniqId(1, 2, 3));
    EXPECT_EQ(Printed(*copy), "00000001.00000002:00000003");
}

// Uses a conversion across types, from int to time, because there the result is a newly made
// object of another class and the location has to be carried over to it.
TEST(ScalarSym, CloneKeepsTheLocation) {
    const std::unique_ptr<ExpressionSym> zero = Sym("0");
    const std::unique_ptr<SynSym> time = zero->clone("time");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->loc(), wkxtest::TestLoc());
    EXPECT_EQ(time->type(), "time");
}

} // namespace
