/*
 * Runs tables of inputs through small helpers for rounding, text scanning, number parsing, range
 * checks, stream format and descriptor limits. The parsing tests share a pattern: the output
 * starts at a marker value, so a failed parse must return false and also leave the marker alone.
 * End pointers are compared only after a success. The last test changes a limit of the whole
 * process and puts it back.
 */
#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <sys/resource.h>

namespace {

struct MultipleCase {
    double a;
    double b;
    double k;
};

TEST(GadgetsTest, NearestMultipleIsTheSmallestCoveringCount) {
    // The quotient is rounded up: 12.5 / 4 is 3.125 and gives 4. In doubles 0.3 / 0.1 falls just
    // below 3 and 0.7 / 0.1 just below 7, so truncating would give 2 and 6. Counts are whole
    // numbers, which makes the exact comparison sound.
    const MultipleCase cases[] = {
        {10, 4, 3}, {8, 4, 2},  {0.3, 0.1, 3}, {0.7, 0.1, 7}, {1, 3, 1},
        {0, 5, 0},  {12, 4, 3}, {12.5, 4, 4},  {100, 1, 100}, {1e6, 0.1, 1e7},
    };
    for (const MultipleCase &c : cases)
        EXPECT_EQ(c.k, nearestMultiple(c.a, c.b)) << c.a << " / " << c.b;
}

TEST(GadgetsTest, StrnchrLooksOnlyInsideTheRange) {
    const char *const s = "abcabc";
    EXPECT_EQ(s + 1, strnchr(s, 'b', s + 6));
    // The end is exclusive: the 'c' at index 2 is outside a range ending at s + 2 and inside one
    // ending at s + 3.
    EXPECT_EQ(nullptr, strnchr(s, 'c', s + 2));
    EXPECT_EQ(s + 2, strnchr(s, 'c', s + 3));
    EXPECT_EQ(nullptr, strnchr(s, 'a', s));
    EXPECT_EQ(nullptr, strnchr(s, 'x', s + 6));
}

struct WordCase {
    const char *text;
    int endOffset; // -1 for the end of the text
    int expected;  // offset of the next word, -1 for none
};

TEST(GadgetsTest, NextWordSkipsOneWordAndTheBlanksAfterIt) {
    // A leading blank counts as an empty first word, so " foo" gives offset 1. The end cuts the
    // search: "foo bar" with end 4 is just "foo " and has no next word, while end 5 lets the 'b'
    // in and gives 4.
    const WordCase cases[] = {
        {"foo bar", -1, 4}, {"foo \t\n bar", -1, 7}, {" foo", -1, 1},
        {"foo", -1, -1},    {"foo   ", -1, -1},      {"", -1, -1},
        {"foo bar", 4, -1}, {"foo bar", 5, 4},       {"foo bar", 2, -1},
    };
    for (const WordCase &c : cases) {
        const char *const end = c.text + (c.endOffset < 0 ? std::strlen(c.text) : c.endOffset);
        const char *const word = nextWord(c.text, end);
        EXPECT_EQ(c.expected < 0 ? nullptr : c.text + c.expected, word)
            << "'" << c.text << "' end " << c.endOffset;
    }
}

struct IntCase {
    const char *text;
    int base;
    bool ok;
    int value;
    int consumed;
};

TEST(GadgetsTest, IsIntParsesInTheGivenBase) {
    // The consumed count includes leading blanks but not trailing text: " 7x" takes the blank and
    // the 7, so 2. Base 0 reads the prefix, making "010" octal 8, whereas base 10 makes it 10.
    const IntCase cases[] = {
        {"42", 10, true, 42, 2},
        {"0x10", 0, true, 16, 4},
        {"010", 0, true, 8, 3},
        {"010", 10, true, 10, 3},
        {" 7x", 10, true, 7, 2},
        {"-2147483648", 10, true, INT_MIN, 11},
        {"2147483647", 10, true, INT_MAX, 10},
        {"abc", 10, false, -99, 0},
        {"", 10, false, -99, 0},
        // would not fit an int
        {"2147483648", 10, false, -99, 0},
        {"4294967296", 10, false, -99, 0},
        {"99999999999999999999", 10, false, -99, 0},
        // digits whose wrapped-around value would be the lowest 64-bit number
        {"-1000000000000000000000000000000000000000000000000000000000000000", 10, false, -99, 0},
        {"-9223372036854775808", 10, false, -99, 0},
        {"-18446744073709551616", 10, false, -99, 0},
    };
    for (const IntCase &c : cases) {
        // No case expects -99 from a successful parse, so finding it afterwards proves that the
        // failure wrote nothing.
        int v = -99;
        const char *end = nullptr;
        EXPECT_EQ(c.ok, isInt(c.text, v, &end, c.base)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.text + c.consumed, end) << c.text;
        }
    }
    int v = 5;
    EXPECT_FALSE(isInt(nullptr, v));
    EXPECT_TRUE(isInt("12", v));
    EXPECT_EQ(12, v);
}

TEST(GadgetsTest, IsIntKeepsTheLastSystemError) {
    // The text is too large even for 64 bits, where the strtol family reports ERANGE through
    // errno. A caller's earlier error must survive that.
    errno = EPIPE;
    int v = 0;
    isInt("99999999999999999999", v);
    EXPECT_EQ(EPIPE, errno);
}

struct SpanCase {
    const char *text;
    int spanLen;
    bool ok;
    int value;
    int consumed;
};

// The bytes after the span (a following line, a body) are never read.
TEST(GadgetsTest, IsIntOverASpanStopsAtItsEnd) {
    // The base is detected within the span. "0x1f" cut to 3 is "0x1", which gives 1; cut to 2 it
    // is "0x" with no hex digit, so only the "0" is consumed.
    const SpanCase cases[] = {
        {"123", 2, true, 12, 2},
        {"0x1f", 3, true, 1, 3},
        {"0x1f", 2, true, 0, 1},
        {"\r\n42", 2, false, -99, 0},
        {"  \r\n7", 4, false, -99, 0},
        {"-", 1, false, -99, 0},
        {"-5", 2, true, -5, 2},
        {"4294967296", 10, false, -99, 0},
        {"42949672960000000000000000000", 29, false, -99, 0},
        {"9", 0, false, -99, 0},
    };
    for (const SpanCase &c : cases) {
        int v = -99;
        const char *end = nullptr;
        EXPECT_EQ(c.ok, isInt(c.text, c.text + c.spanLen, v, &end)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.text + c.consumed, end) << c.text;
        }
        // The default 3 is not the value of any case, so a fallback can't be mistaken for a parsed
        // number.
        EXPECT_EQ(c.ok ? c.value : 3, xatoi(c.text, c.text + c.spanLen, 3)) << c.text;
    }
}

TEST(GadgetsTest, IsDblOverASpanStopsAtItsEnd) {
    const char text[] = "1.25";
    double d = 0;
    const char *end = nullptr;
    // Three characters leave "1.2"; reading on to the 5 would give 1.25.
    EXPECT_TRUE(isDbl(text, text + 3, d, &end));
    EXPECT_DOUBLE_EQ(1.2, d);
    EXPECT_EQ(text + 3, end);
    // the "." lies beyond the span
    EXPECT_FALSE(isDbl(text, text + 1, d));
    EXPECT_FALSE(isNum(text, text, d));
}

// Both parsers run on the same text: num is the answer expected from isNum, dbl from isDbl. The
// value and consumed count serve whichever succeeds.
struct NumCase {
    const char *text;
    bool num;
    bool dbl;
    double value;
    int consumed;
};

TEST(GadgetsTest, IsNumAndIsDblTakeDecimalForms) {
    // The double test looks only at the characters consumed. "0x1e" stops after the "0", so the
    // later e plays no part, and "-0.5s" stops before the s with 4 consumed.
    const NumCase cases[] = {
        {"12", true, false, 12, 2},
        {"12.0", true, true, 12, 4},
        {"1e3", true, true, 1000, 3},
        // only a lower-case e makes a double
        {"1E3", true, false, 1000, 3},
        {"-0.5s", true, true, -0.5, 4},
        {".5", true, true, 0.5, 2},
        // a "." after the number does not count
        {"12 .5", true, false, 12, 2},
        {"abc", false, false, 0, 0},
        {"", false, false, 0, 0},
        // hexadecimal, infinity and NaN spellings are not numbers here
        {"0x1e", true, false, 0, 1},
        {"inf", false, false, 0, 0},
        {"nan", false, false, 0, 0},
    };
    for (const NumCase &c : cases) {
        double v = -99;
        const char *end = nullptr;
        EXPECT_EQ(c.num, isNum(c.text, v, &end)) << c.text;
        if (c.num) {
            EXPECT_DOUBLE_EQ(c.value, v) << c.text;
            EXPECT_EQ(c.text + c.consumed, end) << c.text;
        }
        double d = -99;
        const char *dend = nullptr;
        EXPECT_EQ(c.dbl, isDbl(c.text, d, &dend)) << c.text;
        if (c.dbl) {
            EXPECT_DOUBLE_EQ(c.value, d) << c.text;
            EXPECT_EQ(c.text + c.consumed, dend) << c.text;
        }
    }
    double v = 0;
    EXPECT_FALSE(isNum(nullptr, v));
    EXPECT_FALSE(isDbl(nullptr, v));
}

struct AtoiCase {
    const char *text;
    int expected;
};

TEST(GadgetsTest, XatoiDetectsTheBaseOrGivesTheDefault) {
    // The default 7 stands for unparsable, empty and null text alike. "017" is octal, 8 + 7 = 15.
    const AtoiCase cases[] = {
        {"0x10", 16}, {"abc", 7}, {"017", 15}, {"42", 42}, {"-3", -3}, {nullptr, 7}, {"", 7},
    };
    for (const AtoiCase &c : cases)
        EXPECT_EQ(c.expected, xatoi(c.text, 7)) << (c.text ? c.text : "<null>");
}

TEST(GadgetsTest, FitsInt32TakesBothEndsAndNothingBeyond) {
    EXPECT_TRUE(fitsInt32(int64_t{INT32_MIN}));
    EXPECT_TRUE(fitsInt32(int64_t{INT32_MAX}));
    // Widening to 64 bits comes before the subtraction, which would overflow in 32 bits.
    EXPECT_FALSE(fitsInt32(int64_t{INT32_MIN} - 1));
    EXPECT_FALSE(fitsInt32(int64_t{INT32_MAX} + 1));
    EXPECT_TRUE(fitsInt32(-2147483648.0));
    EXPECT_TRUE(fitsInt32(2147483647.0));
    // Half a unit past either end must already fail; converting to an integer first would cut the
    // fraction off and let it pass.
    EXPECT_FALSE(fitsInt32(2147483647.5));
    EXPECT_FALSE(fitsInt32(-2147483648.5));
    // Each ordered comparison with NaN is false, so the range check must accept on being inside
    // rather than reject on being outside.
    EXPECT_FALSE(fitsInt32(std::nan("")));
    EXPECT_FALSE(fitsInt32(HUGE_VAL));
}

TEST(GadgetsTest, ConfigureStreamGivesFixedDecimals) {
    std::ostringstream os;
    // Sets the opposite flags first: if they stayed, 255 would print as ff and 1.5 as 1.50e+00.
    os << std::hex << std::scientific;
    configureStream(os, 2);
    os << 1.5 << ' ' << 255 << ' ' << 1e6;
    EXPECT_EQ("1.50 255 1000000.00", os.str());
}

TEST(GadgetsTest, DescriptorLimitsFollowTheProcessLimits) {
    struct rlimit rl;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &rl));
    const int cur = getCurFdLimit();
    const int max = getMaxFdLimit();
    EXPECT_EQ(rl.rlim_cur == RLIM_INFINITY ? INT_MAX : static_cast<int>(rl.rlim_cur), cur);
    EXPECT_EQ(rl.rlim_max == RLIM_INFINITY ? INT_MAX : static_cast<int>(rl.rlim_max), max);
    ASSERT_GT(cur, 64);

    // The return value is the limit in force after the call. Only the soft limit may move here:
    // lowering the hard one as well would stop an unprivileged process from going back up to cur.
    EXPECT_EQ(cur - 1, setFdLimit(cur - 1));
    EXPECT_EQ(cur - 1, getCurFdLimit());
    EXPECT_EQ(cur, setFdLimit(cur));
    // An INT_MAX maximum is left out, as max + 1 would overflow an int.
    if (max < INT_MAX) {
        // beyond the hard limit the request fails and the limit in force stays
        EXPECT_EQ(cur, setFdLimit(max + 1 > 0 ? max + 1 : max));
    }
}

} // namespace
