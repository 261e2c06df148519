// Unary and binary operators of the scalar values: result types, values and messages.
#include "ScalarTestUtil.h"

#include "wkx/UndefOpExprSym.h"
#include "wkx/UniqIdSym.h"
#include "wkx/WkxArraySym.h"

#include <gtest/gtest.h>

#include <climits>

using wkxtest::AtTestLoc;
using wkxtest::Literally;
using wkxtest::Printed;
using wkxtest::Sym;

namespace {

// A row of a results table, with operands that Sym turns into symbols. ExpectErrors fills one too,
// with type and printed left null, because Apply reads neither.
struct BinCase {
    const char *left; // test spellings (ScalarTestUtil.h)
    const char *op;
    const char *right;
    const char *type; // of the result
    const char *printed;
};

// The left operand's bnOper does the work, so the left type decides which operators and right
// types are accepted. Both operands are destroyed on return, while callers go on to read the
// result, so the result must not refer back to them.
std::unique_ptr<SynSym> Apply(const BinCase &c) {
    const std::unique_ptr<ExpressionSym> left = Sym(c.left);
    const std::unique_ptr<ExpressionSym> right = Sym(c.right);
    return left->bnOper(c.op, *right);
}

// Takes a pointer range because the tables are plain arrays of varying length. A null result ends
// this helper through ASSERT_TRUE and skips the remaining rows, but the calling test carries on
// after it; a wrong type or text is recorded and the next row still runs.
void ExpectResults(const BinCase *beg, const BinCase *end) {
    for (const BinCase *c = beg; c != end; ++c) {
        // All rows fail at the same source lines, so the trace is what tells which row went wrong.
        SCOPED_TRACE(std::string(c->left) + " " + c->op + " " + c->right);
        const std::unique_ptr<SynSym> result = Apply(*c);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->type(), c->type);
        EXPECT_EQ(Printed(*result), c->printed);
    }
}

struct ErrCase {
    const char *left;
    const char *op;
    const char *right;
    // Plain text, not a regular expression: ExpectErrors escapes it through AtTestLoc, so the
    // brackets in "[virtually]" match themselves. It is a std::string because NoBinary returns a
    // temporary, which a const char * would outlive.
    std::string message; // after the left operand's location
};

// Counterpart of ExpectResults for rows whose operator must end the program. EXPECT_EXIT runs
// Apply in a child process, so the exit with code 255 leaves the test program alive for the next
// row.
void ExpectErrors(const ErrCase *beg, const ErrCase *end) {
    for (const ErrCase *c = beg; c != end; ++c) {
        SCOPED_TRACE(std::string(c->left) + " " + c->op + " " + c->right);
        const BinCase bc = {c->left, c->op, c->right, nullptr, nullptr};
        // The pattern is searched for in what the child writes to stderr. The newline right after
        // the message makes a row fail if the message goes on with further text.
        EXPECT_EXIT(Apply(bc), testing::ExitedWithCode(255), AtTestLoc(c->message) + "\n");
    }
}

// Takes type names, not test spellings: NoBinary("+", "int", "float") gives "binary operator `+'
// cannot be applied to types `int' and `float'". Operators such as "+", "*" and "^" are special in
// regular expressions, so the text has to pass through AtTestLoc or Literally before it serves as
// a pattern.
std::string NoBinary(const char *op, const char *left, const char *right) {
    return std::string("binary operator `") + op + "' cannot be applied to types `" + left +
           "' and `" + right + "'";
}

// Bandwidths print, and become sizes, through BigSize::Byd, which counts 2047 MB
// per chunk of 2147483647 bytes: 2048 bytes per second print as 2049Byte/sec.
//
// Rows follow the operator table; where the interpreter swaps "n * x" the
// row shows the swapped form that reaches bnOper.

TEST(IntOperators, Results) {
    // -7 / 2 is -3.5 and gives -3, where rounding down would give -4; 2 ^ -1 is 0.5 and gives 0
    // the same way. 46340 is the largest int whose square fits: 2147395600 is below 2147483647,
    // while 46341 squared is not and appears in the Overflow test.
    const BinCase cases[] = {
        {"3", "*", "4", "int", "12"},
        {"5", "+", "-8", "int", "-3"},
        {"5", "-", "8", "int", "-3"},
        // truncated toward zero
        {"7", "/", "2", "int", "3"},
        {"-7", "/", "2", "int", "-3"},
        {"2", "^", "-1", "int", "0"},
        {"1", "^", "1", "int", "1"},
        {"2", "^", "30", "int", "1073741824"},
        {"-2", "^", "3", "int", "-8"},
        {"2147483647", "+", "0", "int", "2147483647"},
        {"-2147483647", "-", "0", "int", "-2147483647"},
        {"46340", "*", "46340", "int", "2147395600"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(IntOperators, Errors) {
    // The left type alone does not settle a pair: int && int is refused here, while bool && int is
    // accepted in the BoolOperators table. Swapping or converting operands is left to the
    // interpreter, so bnOper has to refuse the pairs as they stand.
    const ErrCase cases[] = {
        {"1", "/", "0", "denominator is zero"},
        // the interpreter makes these floats or bools first
        {"1", "+", "2.5", NoBinary("+", "int", "float")},
        {"1", "&&", "1", NoBinary("&&", "int", "int")},
        {"1", "+", "1sec", NoBinary("+", "int", "time")},
        {"1", "%", "2", NoBinary("%", "int", "int")},
        {"1", "**", "2", NoBinary("**", "int", "int")},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(IntOperators, Overflow) {
    // Results just outside the range: 46341 * 46341 is 2147488281 and 2 ^ 31 is 2147483648. The
    // limit applies to the magnitude, so -2 ^ 31 is refused although -2147483648 would fit a
    // 32-bit int. 0 ^ -1 has no finite value and must end in the same message rather than in
    // "denominator is zero".
    const struct {
        const char *left;
        const char *op;
        const char *right;
    } cases[] = {
        {"46341", "*", "46341"},  {"2", "^", "31"}, {"-2", "^", "31"},
        {"2147483647", "+", "1"}, {"0", "^", "-1"}, {"-2147483647", "-", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.op + " " + c.right);
        const std::unique_ptr<ExpressionSym> left = Sym(c.left);
        const std::unique_ptr<ExpressionSym> right = Sym(c.right);
        // The message quotes the computed value, whose digits depend on how it is printed, so
        // ExpectErrors with its literal text does not fit. The character class accepts signs,
        // digits, exponents and letters, which covers forms such as 3e+09 or inf; the parts around
        // it are escaped.
        EXPECT_EXIT(left->bnOper(c.op, *right), testing::ExitedWithCode(255),
                    AtTestLoc(std::string("integer overflow as a result of `") + c.op + "' (|") +
                        "[-+.e0-9a-z]+" + Literally("| > 2147483647)") + "\n");
    }
}

TEST(IntOperators, CheckedNew) {
    EXPECT_EQ(WkxIntSym::checkedNew("*", 2147483647.0, FileLoc())->value(), 2147483647);
    EXPECT_EQ(WkxIntSym::checkedNew("*", -2147483647.0, FileLoc())->value(), -2147483647);
    EXPECT_EQ(WkxIntSym::checkedNew("/", -3.5, FileLoc())->value(), -3);
    // The first argument is used only as text in the message, so it need not be an operator. With
    // ^ and $ the message must be the entire output, prefixed by the location passed in.
    EXPECT_EXIT(WkxIntSym::checkedNew("conversion to int", 3e9, FileLoc("f", 2)),
                testing::ExitedWithCode(255),
                "^f:2: integer overflow as a result of `conversion to int' \\(\\|3e\\+09\\| > "
                "2147483647\\)\n$");
}

// Returns the values of an int array and records a failure for anything else. EXPECT_TRUE is used
// because ASSERT_TRUE cannot return from a function that yields a value; the loop condition
// therefore has to guard against a null array, which gives an empty list.
std::vector<int> Items(const SynSym &sym) {
    std::vector<int> items;
    const auto *const array = dynamic_cast<const WkxArraySym *>(&sym);
    EXPECT_TRUE(array);
    for (int i = 0; array && i < array->count(); ++i) {
        const auto *const item = dynamic_cast<const WkxIntSym *>(array->item(i));
        EXPECT_TRUE(item);
        // The filler keeps later items at their positions. INT_MIN is also a genuine item in one
        // Range row, so the failed EXPECT_TRUE above, not this number, is what marks a wrong item.
        items.push_back(item ? item->value() : INT_MIN);
    }
    return items;
}

TEST(IntOperators, Range) {
    // Both ends belong to the range, and it counts down when the first is larger. The last two
    // rows end at the largest and smallest int, where a loop that steps an int once more after the
    // final item would overflow.
    const struct {
        int from;
        int to;
        std::vector<int> items;
    } cases[] = {
        {1, 5, {1, 2, 3, 4, 5}},
        {5, 1, {5, 4, 3, 2, 1}},
        {3, 3, {3}},
        {-1, 1, {-1, 0, 1}},
        {2147483646, 2147483647, {2147483646, 2147483647}},
        {-2147483647, -2147483648, {-2147483647, INT_MIN}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " .. " + std::to_string(c.to));
        // Both operands are temporaries that are gone after this statement, so the array has to
        // hold its items independently of them.
        const std::unique_ptr<SynSym> range = WkxIntSym(c.from).bnOper("..", WkxIntSym(c.to));
        ASSERT_TRUE(range);
        EXPECT_EQ(range->type(), "int[]");
        EXPECT_EQ(Items(*range), c.items);
        // items without percentages
        auto *const array = dynamic_cast<WkxArraySym *>(range.get());
        ASSERT_TRUE(array);
        EXPECT_FALSE(array->hasUnequalProbs());
    }
    // Exactly the largest count allowed; RangeTooLarge continues with 1000001.
    EXPECT_EQ(Items(*WkxIntSym(1).bnOper("..", WkxIntSym(1000000))).size(), 1000000u);
}

TEST(IntOperators, RangeTooLarge) {
    // Made by Sym rather than directly, because the patterns built with AtTestLoc expect an
    // operand that carries the test location.
    const std::unique_ptr<ExpressionSym> from = Sym("1");
    // The count includes both ends: 2000000000 - 1 + 1 items. The limit has to be checked before
    // items are created, or this case would first try to allocate two billion of them.
    EXPECT_EXIT(from->bnOper("..", WkxIntSym(2000000000)), testing::ExitedWithCode(255),
                AtTestLoc("range `1 .. 2000000000' would hold 2000000000 items; at most 1000000 "
                          "are allowed") +
                    "\n");
    EXPECT_EXIT(from->bnOper("..", WkxIntSym(1000001)), testing::ExitedWithCode(255),
                "would hold 1000001 items");
    // A float end is refused even though the int operand on the left supports ranges. The sum is a
    // temporary that lives until the full expression ends, so bnOper can still read what cast
    // gives.
    EXPECT_EXIT(from->bnOper("..", Sym("1.5")->bnOper("+", NumSym(0))->cast("float")),
                testing::ExitedWithCode(255), AtTestLoc(NoBinary("..", "int", "float")));
}

TEST(FloatOperators, Results) {
    // An int on the right is accepted and the result is still a float, so 1.0 / 4 is 0.25 and not
    // 0. The divisor 0.00000001 is the smallest magnitude allowed; the Errors table goes below it.
    // 2.0 ^ 0.5 is 1.41421..., shown with two decimals.
    const BinCase cases[] = {
        {"1.5", "+", "1", "float", "2.50"},   {"1.5", "-", "2.0", "float", "-0.50"},
        {"1.5", "*", "2.0", "float", "3.00"}, {"1.0", "/", "4", "float", "0.25"},
        {"7.0", "/", "2", "float", "3.50"},   {"2.0", "^", "0.5", "float", "1.41"},
        {"2.0", "^", "-1", "float", "0.50"},  {"1.0", "/", "0.00000001", "float", "100000000.00"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(FloatOperators, Errors) {
    // An exact zero, int or float, has its own message; a value closer to zero than 1e-8 gets the
    // "[virtually]" one. The sign does not matter: -0.000000009 has magnitude 9e-9 and is refused
    // too.
    const ErrCase cases[] = {
        {"1.5", "/", "0.0", "denominator is zero"},
        {"1.5", "/", "0", "denominator is zero"},
        {"1.0", "/", "0.000000001", "denominator is [virtually] zero"},
        {"1.0", "/", "-0.000000009", "denominator is [virtually] zero"},
        {"1.5", "+", "1sec", NoBinary("+", "float", "time")},
        {"1.5", "+", "true", NoBinary("+", "float", "bool")},
        {"1.5", "**", "2.0", NoBinary("**", "float", "float")},
        {"1.5", "..", "2", NoBinary("..", "float", "int")},
        {"1.5", "&", "2.0", NoBinary("&", "float", "float")},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(BoolOperators, Results) {
    // "^" and "^^" both mean exclusive or for bools, unlike "^" for numbers, which is a power. An
    // int on the right counts as true unless it is 0, so false || 5 is true.
    const BinCase cases[] = {
        {"true", "&&", "false", "bool", "false"},
        {"true", "&&", "true", "bool", "true"},
        {"true", "||", "false", "bool", "true"},
        {"false", "||", "false", "bool", "false"},
        {"true", "^^", "true", "bool", "false"},
        {"true", "^^", "false", "bool", "true"},
        {"true", "^", "true", "bool", "false"},
        {"false", "^", "true", "bool", "true"},
        // an int is taken as a bool
        {"true", "&&", "0", "bool", "false"},
        {"false", "||", "5", "bool", "true"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(BoolOperators, Errors) {
    // The operator text has to match as a whole: "&" and "&&&" are both refused although "&&"
    // exists. The conversion that lets an int act as a bool does not extend to floats or strings.
    const ErrCase cases[] = {
        {"true", "&", "true", NoBinary("&", "bool", "bool")},
        {"true", "|", "true", NoBinary("|", "bool", "bool")},
        {"true", "!!", "true", NoBinary("!!", "bool", "bool")},
        {"true", "==", "true", NoBinary("==", "bool", "bool")},
        {"true", "**", "true", NoBinary("**", "bool", "bool")},
        {"true", "&&&", "true", NoBinary("&&&", "bool", "bool")},
        {"true", "+", "true", NoBinary("+", "bool", "bool")},
        {"true", "&&", "\"a\"", NoBinary("&&", "bool", "string")},
        {"true", "&&", "1.0", NoBinary("&&", "bool", "float")},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(TimeOperators, Results) {
    // Microseconds carry into seconds and borrow from them: 1.5 + 1.7 adds 500000 and 700000,
    // giving 3 seconds and 200000 microseconds, and 1.5 - 0.7 leaves 800 milliseconds. Time
    // divided by time is a plain float: 1min / 250ms is 60 / 0.25 = 240. The int 0 is accepted in
    // sums, and here also as a factor.
    const BinCase cases[] = {
        {"5sec", "+", "1sec", "time", "6.00sec"},
        {"5sec", "+", "0", "time", "5.00sec"},
        {"5sec", "-", "0", "time", "5.00sec"},
        {"1.5sec", "+", "1.7sec", "time", "3.20sec"},
        {"1.5sec", "-", "0.7sec", "time", "800msec"},
        {"5sec", "-", "7sec", "time", "-2.000000sec"},
        {"10sec", "/", "4sec", "float", "2.50"},
        {"1min", "/", "250ms", "float", "240.00"},
        // 2 * 5sec reaches the time as 5sec * 2
        {"5sec", "*", "2", "time", "10.00sec"},
        {"5sec", "*", "0", "time", "0usec"},
        {"1sec", "*", "0.1", "time", "100msec"},
        {"5sec", "*", "-1", "time", "-5.000000sec"},
        {"5sec", "/", "2", "time", "2.50sec"},
        {"5sec", "/", "0.5", "time", "10.00sec"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(TimeOperators, Errors) {
    // An int other than 0 is not taken as a time, so 5sec + 1 fails where 5sec + 0 works. For the
    // overflow rows, 60 years are about 1.89 billion seconds and fit, but twice that is about 3.78
    // billion, above 2147483647. Dividing by 0.001 passes the denominator check and is then
    // stopped as an overflow.
    const ErrCase cases[] = {
        {"5sec", "/", "0", "denominator is zero"},
        {"5sec", "/", "0sec", "denominator is zero"},
        {"5sec", "/", "0.0", "denominator is zero"},
        {"5sec", "/", "0.000000001", "denominator is [virtually] zero"},
        {"5sec", "+", "1", NoBinary("+", "time", "int")},
        {"5sec", "+", "1.5", NoBinary("+", "time", "float")},
        {"5sec", "*", "1sec", NoBinary("*", "time", "time")},
        {"5sec", "^", "2", NoBinary("^", "time", "int")},
        {"5sec", "/", "1KB", NoBinary("/", "time", "size")},
        {"5sec", "**", "2", NoBinary("**", "time", "int")},
        {"5sec", "..", "6sec", NoBinary("..", "time", "time")},
        // beyond the int32 seconds
        {"60year", "+", "60year", "time overflow as a result of `+'"},
        {"-60year", "-", "60year", "time overflow as a result of `-'"},
        {"1year", "*", "100", "time overflow as a result of `*'"},
        {"1year", "/", "0.001", "time overflow as a result of `/'"},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(SizeOperators, Results) {
    // The bandwidth rows show the Byd scale, a factor of about 1.000489: 1MB / 2sec is 512KB per
    // second and prints 512.25, and 10 * 1024 = 10240 prints 10245. 1024 becomes 1024.5 and prints
    // 1024. Sizes themselves are not scaled, and they reach past an int: 2000MB * 2 is 4000MB, or
    // 3.91GB.
    const BinCase cases[] = {
        {"1KB", "+", "1KB", "size", "2048Byte"},
        {"1KB", "-", "0", "size", "1024Byte"},
        {"1KB", "+", "0", "size", "1024Byte"},
        {"1KB", "-", "2KB", "size", "-1024Byte"},
        {"1KB", "/", "512Byte", "float", "2.00"},
        {"1KB", "/", "1sec", "bwidth", "1024Byte/sec"},
        {"1MB", "/", "2sec", "bwidth", "512.25KB/sec"},
        {"1KB", "*", "rate:10/1sec", "bwidth", "10245Byte/sec"},
        {"1MB", "/", "bw:1048576", "time", "1.00sec"},
        {"1KB", "/", "bw:256", "time", "4.00sec"},
        // 2 * 1KB reaches the size as 1KB * 2
        {"1KB", "*", "2", "size", "2048Byte"},
        {"1KB", "*", "1.5", "size", "1536Byte"},
        {"1KB", "/", "2", "size", "512Byte"},
        {"1KB", "/", "4.0", "size", "256Byte"},
        {"2000MB", "*", "2", "size", "3.91GB"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(SizeOperators, Errors) {
    // Overflow messages name the type of the result, not of the left operand: 1GB / bw:0.00001 is
    // about 1.07e14 seconds, so it is the time that overflows. The divisor 0.00000001 is still an
    // allowed denominator, which is why that row reports a size overflow.
    const ErrCase cases[] = {
        // the int 0 converts to a size first, and size * size is no operator
        {"1KB", "*", "0", NoBinary("*", "size", "int")},
        {"1KB", "/", "0", "denominator is zero"},
        {"1KB", "/", "0.0", "denominator is zero"},
        {"1KB", "/", "0.000000001", "denominator is [virtually] zero"},
        {"1KB", "/", "bw:0", "denominator is zero"},
        // a zero time would give an infinite bandwidth
        {"1KB", "/", "0sec", "denominator is zero"},
        {"1KB", "*", "1KB", NoBinary("*", "size", "size")},
        {"1KB", "+", "1", NoBinary("+", "size", "int")},
        {"1KB", "+", "1sec", NoBinary("+", "size", "time")},
        {"1KB", "*", "1sec", NoBinary("*", "size", "time")},
        {"1KB", "/", "rate:1/1sec", NoBinary("/", "size", "rate")},
        {"1KB", "*", "bw:1", NoBinary("*", "size", "bwidth")},
        {"1KB", "^", "2", NoBinary("^", "size", "int")},
        {"1KB", "+", "\"a\"", NoBinary("+", "size", "string")},
        {"1KB", "**", "2", NoBinary("**", "size", "int")},
        // beyond what a size can hold
        {"1GB", "*", "10000000000.0", "size overflow as a result of `*'"},
        {"1000000GB", "/", "0.00000001", "size overflow as a result of `/'"},
        {"1GB", "/", "bw:0.00001", "time overflow as a result of `/'"},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
    // a megabyte per microsecond fits; four million gigabytes per microsecond do not
    const std::unique_ptr<SynSym> bw = SizeSym(BigSize::MBy(1)).bnOper("/", TimeSym(0, 1));
    // Only the type is checked here; the point is that about 1.05e12 bytes per second is computed
    // without ending the program.
    EXPECT_EQ(bw->type(), "bwidth");
    // Four million gigabytes fit a size, but over one microsecond they make about 4.3e21 bytes per
    // second. Sym gives the operand the location that the pattern below expects.
    const std::unique_ptr<ExpressionSym> huge = Sym("4000000.0GB");
    EXPECT_EXIT(huge->bnOper("/", TimeSym(0, 1)), testing::ExitedWithCode(255),
                AtTestLoc("bandwidth overflow as a result of `/'") + "\n");
}

TEST(RateOperators, Results) {
    // Rates with different intervals are added by their ratios: 10/2sec + 10/4sec is 5 + 2.5 =
    // 7.50. Rate times time is a plain count, so 10/2sec * 1min is 5 * 60 = 300. Rate times size
    // is a bandwidth and shows the Byd scale: 5 * 1024 = 5120 prints 5122.
    const BinCase cases[] = {
        {"rate:10/1sec", "+", "rate:5/1sec", "rate", "15.00/sec"},
        {"rate:10/2sec", "-", "0", "rate", "5.00/sec"},
        {"rate:10/2sec", "+", "rate:10/4sec", "rate", "7.50/sec"},
        {"rate:10/1sec", "/", "rate:5/1sec", "float", "2.00"},
        {"rate:10/1sec", "*", "2sec", "float", "20.00"},
        {"rate:10/2sec", "*", "1min", "float", "300.00"},
        // a zero interval counts as -1 for the ratio
        {"rate:7/0", "*", "1sec", "float", "-7.00"},
        {"rate:10/2sec", "*", "1KB", "bwidth", "5122Byte/sec"},
        // 2 * rate reaches the rate as rate * 2
        {"rate:10/1sec", "*", "2", "rate", "20.00/sec"},
        {"rate:10/1sec", "/", "4", "rate", "2.50/sec"},
        {"rate:10/2sec", "*", "0.5", "rate", "2.50/sec"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
    // the interval stays
    const std::unique_ptr<SynSym> r = RateSym(10, Time(2, 0)).bnOper("*", WkxIntSym(3));
    // The table cannot see this, since a rate prints only its ratio: 30 per 2 seconds and 15 per
    // second both print 15.00/sec. Casting to a reference makes a result of another type throw,
    // which fails the test.
    EXPECT_EQ(dynamic_cast<const RateSym &>(*r).interval(), Time(2, 0));
    EXPECT_EQ(dynamic_cast<const RateSym &>(*r).count(), 30);
}

TEST(RateOperators, Errors) {
    // The int 0 works in sums but not as a factor, as with sizes and unlike times. A zero interval
    // is refused when the result would be a bandwidth, although the same rate times a time gives
    // -7 in the Results table.
    const ErrCase cases[] = {
        {"rate:10/1sec", "*", "0", NoBinary("*", "rate", "int")},
        {"rate:10/1sec", "/", "0", "denominator is zero"},
        {"rate:10/1sec", "/", "0.0", "denominator is zero"},
        {"rate:10/1sec", "/", "0.000000001", "denominator is [virtually] zero"},
        {"rate:10/1sec", "/", "rate:0/1sec", "denominator is zero"},
        // a zero interval would give an infinite bandwidth
        {"rate:7/0", "*", "1KB", "denominator is zero"},
        {"rate:10/1sec", "+", "1", NoBinary("+", "rate", "int")},
        {"rate:10/1sec", "+", "1sec", NoBinary("+", "rate", "time")},
        {"rate:10/1sec", "/", "1sec", NoBinary("/", "rate", "time")},
        {"rate:10/1sec", "/", "1KB", NoBinary("/", "rate", "size")},
        {"rate:10/1sec", "*", "bw:1", NoBinary("*", "rate", "bwidth")},
        {"rate:10/1sec", "^", "2", NoBinary("^", "rate", "int")},
        {"rate:10/1sec", "**", "2", NoBinary("**", "rate", "int")},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(BwidthOperators, Results) {
    // Bandwidth times time is a size, and that size inherits the Byd scale: 1024 * 2 = 2048 prints
    // 2049Byte, and 1MB per second over a minute prints 60.03MB instead of 60. A ratio of two
    // bandwidths is free of it, as the factor cancels out: 1024 / 512 is 2.00.
    const BinCase cases[] = {
        {"bw:1024", "+", "bw:1024", "bwidth", "2049Byte/sec"},
        {"bw:1024", "+", "0", "bwidth", "1024Byte/sec"},
        {"bw:1024", "-", "bw:2048", "bwidth", "-1024Byte/sec"},
        {"bw:1024", "/", "bw:512", "float", "2.00"},
        {"bw:1024", "*", "2sec", "size", "2049Byte"},
        {"bw:1048576", "*", "1min", "size", "60.03MB"},
        {"bw:1024", "*", "2", "bwidth", "2049Byte/sec"},
        {"bw:1024", "/", "2", "bwidth", "512Byte/sec"},
        {"bw:1024", "*", "0.5", "bwidth", "512Byte/sec"},
    };
    ExpectResults(std::begin(cases), std::end(cases));
}

TEST(BwidthOperators, Errors) {
    // The last two rows start from the same bandwidth and differ in what overflows: 1e18 * 1e6 is
    // still a bandwidth, while 1e18 times a year, about 3.2e25 bytes, is a size. "1e6" has no dot,
    // but it is not a complete integer either, so Sym reads it as a float.
    const ErrCase cases[] = {
        {"bw:1024", "*", "0", NoBinary("*", "bwidth", "int")},
        {"bw:1024", "/", "0", "denominator is zero"},
        {"bw:1024", "/", "0.0", "denominator is zero"},
        {"bw:1024", "/", "0.000000001", "denominator is [virtually] zero"},
        {"bw:1024", "*", "1KB", NoBinary("*", "bwidth", "size")},
        {"bw:1024", "+", "1KB", NoBinary("+", "bwidth", "size")},
        {"bw:1024", "/", "1sec", NoBinary("/", "bwidth", "time")},
        {"bw:1024", "*", "rate:1/1sec", NoBinary("*", "bwidth", "rate")},
        {"bw:1024", "**", "2", NoBinary("**", "bwidth", "int")},
        {"bw:1e18", "*", "1e6", "bandwidth overflow as a result of `*'"},
        {"bw:1e18", "*", "1year", "size overflow as a result of `*'"},
    };
    ExpectErrors(std::begin(cases), std::end(cases));
}

TEST(OtherOperators, StringsIdentifiersAndUndefinedHaveNone) {
    const std::unique_ptr<ExpressionSym> text = Sym("\"a\"");
    EXPECT_EXIT(text->bnOper("+", StringSym("b")), testing::ExitedWithCode(255),
                AtTestLoc(NoBinary("+", "string", "string")));

    // Sym has no spelling for this type or for the undefined value below, so both are built
    // directly and need setLoc by hand; without it the message would lack the prefix that
    // AtTestLoc demands.
    UniqIdSym id(UniqId(1, 2, 3));
    id.setLoc(wkxtest::TestLoc());
    EXPECT_EXIT(id.bnOper("+", WkxIntSym(1)), testing::ExitedWithCode(255),
                AtTestLoc(NoBinary("+", "uniq_id", "int")));

    UndefOpExprSym undef;
    undef.setLoc(wkxtest::TestLoc());
    EXPECT_EXIT(undef.bnOper("*", WkxIntSym(1)), testing::ExitedWithCode(255),
                AtTestLoc(NoBinary("*", "undefined", "int")));
}

// The operands get different locations so that the message shows whose is used. The anchors also
// rule out any mention of the right operand's place.
TEST(BinaryOperators, MessageCarriesTheLeftOperandsLocation) {
    TimeSym left(5, 0);
    left.setLoc(FileLoc("left.wkx", 3));
    WkxIntSym right(0);
    right.setLoc(FileLoc("right.wkx", 9));
    EXPECT_EXIT(left.bnOper("/", right), testing::ExitedWithCode(255),
                "^left\\.wkx:3: denominator is zero\n$");
    // no location, no prefix
    EXPECT_EXIT(WkxIntSym(1).bnOper("+", StringSym("s")), testing::ExitedWithCode(255),
                "^" + Literally(NoBinary("+", "int", "string")) + "\n$");
}

// bnOper must build a new symbol instead of adding into the left operand; doing the latter would
// make the left one print 3.20sec here. Apply hides such a change, because it drops its operands
// before anything looks at them.
TEST(BinaryOperators, OperandsStayUnchanged) {
    const std::unique_ptr<ExpressionSym> left = Sym("1.5sec");
    const std::unique_ptr<ExpressionSym> right = Sym("1.7sec");
    const std::unique_ptr<SynSym> sum = left->bnOper("+", *right);
    EXPECT_EQ(Printed(*left), "1.50sec");
    EXPECT_EQ(Printed(*right), "1.70sec");
    EXPECT_EQ(Printed(*sum), "3.20sec");
}

struct UnCase {
    const char *operand;
    const char *op;
    const char *type;    // of the result; null when the type has no such operator
    const char *printed; // or the operand's type name for the message
};

TEST(UnaryOperators, Table) {
    // "!" turns an int into a bool, true just for 0, but is refused for floats, times, sizes,
    // rates and bandwidths. Negating a rate flips the printed ratio: 10/2sec becomes -5.00/sec.
    // The last row is an operator that int does not have.
    const UnCase cases[] = {
        {"5", "+", "int", "5"},
        {"5", "-", "int", "-5"},
        {"5", "!", "bool", "false"},
        {"0", "!", "bool", "true"},
        {"1.5", "+", "float", "1.50"},
        {"1.5", "-", "float", "-1.50"},
        {"1.5", "!", nullptr, "float"},
        {"true", "!", "bool", "false"},
        {"false", "!", "bool", "true"},
        {"true", "-", nullptr, "bool"},
        {"true", "+", nullptr, "bool"},
        {"5sec", "+", "time", "5.00sec"},
        {"5sec", "-", "time", "-5.000000sec"},
        {"1.5sec", "-", "time", "-1.500000sec"},
        {"5sec", "!", nullptr, "time"},
        {"1KB", "+", "size", "1024Byte"},
        {"1KB", "-", "size", "-1024Byte"},
        {"1KB", "!", nullptr, "size"},
        {"rate:10/2sec", "+", "rate", "5.00/sec"},
        {"rate:10/2sec", "-", "rate", "-5.00/sec"},
        {"rate:10/2sec", "!", nullptr, "rate"},
        {"bw:1024", "+", "bwidth", "1024Byte/sec"},
        {"bw:1024", "-", "bwidth", "-1024Byte/sec"},
        {"bw:1024", "!", nullptr, "bwidth"},
        {"\"a\"", "-", nullptr, "string"},
        {"\"a\"", "+", nullptr, "string"},
        {"\"a\"", "!", nullptr, "string"},
        {"5", "~", nullptr, "int"},
    };
    for (const UnCase &c : cases) {
        SCOPED_TRACE(std::string(c.op) + c.operand);
        const std::unique_ptr<ExpressionSym> operand = Sym(c.operand);
        // For such a row, printed holds the operand's type name. The call is made in the child
        // process alone; running it here as well would end the whole test program, hence the
        // continue.
        if (!c.type) {
            EXPECT_EXIT(operand->unOper(c.op), testing::ExitedWithCode(255),
                        AtTestLoc(std::string("type `") + c.printed + "' has no unary operator `" +
                                  c.op + "'") +
                            "\n");
            continue;
        }
        const std::unique_ptr<SynSym> result = operand->unOper(c.op);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->type(), c.type);
        EXPECT_EQ(Printed(*result), c.printed);
    }
}

// The smallest int has no positive counterpart: 2147483648 is one too many, and the same holds for
// whole seconds. With one microsecond added, the time is -2147483647.999999 seconds, so its
// negation is 2147483647 seconds and 999999 microseconds, which just fits.
TEST(UnaryOperators, Overflow) {
    EXPECT_EXIT(WkxIntSym(INT_MIN).unOper("-"), testing::ExitedWithCode(255),
                "integer overflow as a result of `-'");
    EXPECT_EXIT(TimeSym(INT32_MIN, 0).unOper("-"), testing::ExitedWithCode(255),
                "time overflow as a result of `-'");
    // a borrow keeps this one in range
    EXPECT_EQ(dynamic_cast<const TimeSym &>(*TimeSym(INT32_MIN, 1).unOper("-")).value(),
              Time(INT32_MAX, 999999));
}

TEST(UnaryOperators, IdentifiersAndUndefined) {
    // Neither operand here has a location, so the message has to begin right at "type", with no
    // file or line in front.
    EXPECT_EXIT(UniqIdSym(UniqId()).unOper("-"), testing::ExitedWithCode(255),
                "^type `uniq_id' has no unary operator `-'\n$");
    EXPECT_EXIT(UndefOpExprSym().unOper("!"), testing::ExitedWithCode(255),
                "^type `undefined' has no unary operator `!'\n$");
}

TEST(ExpressionSym, CheckDenominator) {
    const WkxIntSym sym(1);
    // These three calls must simply return; a refusal would end the test program. True means a
    // denominator that is not zero, and 1e-8 is the smallest magnitude accepted, with either sign.
    sym.checkDenominator(true);
    sym.checkDenominator(1e-8);
    sym.checkDenominator(-1e-8);
    EXPECT_EXIT(sym.checkDenominator(false), testing::ExitedWithCode(255),
                "^denominator is zero\n$");
    EXPECT_EXIT(sym.checkDenominator(0.0), testing::ExitedWithCode(255), "^denominator is zero\n$");
    // Just under the limit, and not exactly zero, so the "[virtually]" message applies.
    EXPECT_EXIT(sym.checkDenominator(9.9e-9), testing::ExitedWithCode(255),
                "^denominator is \\[virtually\\] zero\n$");
}

} // namespace
