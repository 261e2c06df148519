/*
 * Checks Time, a pair of int32 seconds and microseconds, through its printing, conversions,
 * arithmetic, comparisons and calendar functions. The pair (-1, -1) stands for an unknown time and
 * is also the result of operations that cannot give a valid one. Negative times come in two forms:
 * sums, differences and products keep the microseconds in 0..999999 and let the seconds carry the
 * sign, while the truncating conversions make both fields negative. Several expectations hinge on
 * which form a call returns.
 */
#include "xstd/Time.h"

#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

// printed on a stream set up as the programs set theirs up
std::string printed(const Time &t) {
    std::ostringstream os;
    // The 2 is the precision behind the two decimals in results such as "1.50sec".
    configureStream(os, 2);
    os << t;
    return os.str();
}

struct PrintCase {
    Time t;
    const char *expected;
};

// The unit is chosen from the seconds before any rounding, so 86399 seconds are still hours and
// print as "24.00hour". Below one second the value is cut to whole units, 1999 usec giving
// "1msec". From 31536000 seconds on, plain seconds and microseconds appear without a unit.
TEST(TimeTest, PrintPicksTheUnitBySeconds) {
    const PrintCase cases[] = {
        {Time(0, 0), "0usec"},
        {Time(0, 999), "999usec"},
        {Time(0, 1000), "1msec"},
        {Time(0, 1999), "1msec"},
        {Time(0, 999999), "999msec"},
        {Time(1, 500000), "1.50sec"},
        {Time::Msec(1500), "1.50sec"},
        {Time(59, 0), "59.00sec"},
        {Time(60, 0), "1.00min"},
        {Time(90, 0), "1.50min"},
        {Time(3600, 0), "1.00hour"},
        {Time(86399, 0), "24.00hour"},
        {Time(86400, 0), "1.00day"},
        {Time(31535999, 0), "365.00day"},
        {Time(31536000, 0), "31536000.000000"},
        {Time(100000000, 5), "100000000.000005"},
        {Time(-1, -1), "<none>"},
        {Time(), "<none>"},
        {Time(-5, 0), "-5.000000sec"},
    };
    for (const PrintCase &c : cases)
        EXPECT_EQ(c.expected, printed(c.t)) << c.t.tv_sec << "," << c.t.tv_usec;
}

// The pair (-1, 999000) means -1 + 0.999 seconds, so its magnitude has to be worked out from both
// fields; printing them side by side would give a wrong number.
TEST(TimeTest, NegativeTimesPrintAsSignAndMagnitude) {
    const PrintCase cases[] = {
        // -1 ms in normal form
        {Time(-1, 999000), "-0.001000sec"},
        {Time(-2, 500000), "-1.500000sec"},
        // both fields negative, as the truncating conversions make them: no unit
        {Time::Msec(-1500), "-1.500000"},
        {Time(0, -5), "-0.000005"},
    };
    for (const PrintCase &c : cases)
        EXPECT_EQ(c.expected, printed(c.t)) << c.t.tv_sec << "," << c.t.tv_usec;
}

TEST(TimeTest, PrintRestoresPrecisionAndFill) {
    std::ostringstream os;
    configureStream(os, 4);
    os.fill('*');
    // Microseconds are padded with zeros, so the operator needs its own fill for a while. The '*'
    // and the precision 4 must be back in force for the 1.5 printed last.
    os << Time(90, 0) << ' ' << Time(31536000, 7) << ' ' << Time(-5, 0) << ' ';
    EXPECT_EQ(4, os.precision());
    EXPECT_EQ('*', os.fill());
    os << std::setw(8) << 1.5;
    EXPECT_EQ("1.50min 31536000.000007 -5.000000sec **1.5000", os.str());
}

struct ValueCase {
    const char *name;
    Time got;
    int32_t sec;
    int32_t usec;
};

void expectValues(const ValueCase *begin, const ValueCase *end) {
    for (const ValueCase *c = begin; c != end; ++c) {
        EXPECT_EQ(c->sec, c->got.tv_sec) << c->name;
        EXPECT_EQ(c->usec, c->got.tv_usec) << c->name;
    }
}

// Truncating toward zero makes -1500 ms into (-1, -500000), not the normal form (-2, 500000).
TEST(TimeTest, ConversionsTruncateTowardZero) {
    const ValueCase cases[] = {
        {"default", Time(), -1, -1},
        {"Msec(1500)", Time::Msec(1500), 1, 500000},
        {"Msec(-1500)", Time::Msec(-1500), -1, -500000},
        {"Msec(999)", Time::Msec(999), 0, 999000},
        {"Secd(1.5)", Time::Secd(1.5), 1, 500000},
        {"Secd(-2.25)", Time::Secd(-2.25), -2, -250000},
        {"Secd(0.25)", Time::Secd(0.25), 0, 250000},
        {"Secd(max)", Time::Secd(2147483647.0), 2147483647, 0},
        {"Secd(min)", Time::Secd(-2147483648.0), INT32_MIN, 0},
    };
    expectValues(std::begin(cases), std::end(cases));
}

// One step beyond either int32 limit aborts. NaN is caught by the same assertion because it fails
// every ordered comparison.
TEST(TimeTest, SecdOutsideInt32Aborts) {
    const char *const line =
        "src/xstd/Time\\.cc:[0-9]+: assertion failed: 'dsec <= LONG_MAX && dsec >= LONG_MIN'";
    EXPECT_DEATH(Time::Secd(2147483648.0), line);
    EXPECT_DEATH(Time::Secd(-2147483649.0), line);
    EXPECT_DEATH(Time::Secd(NAN), line);
}

// Sums, differences and products carry or borrow into the normal form: 0.6 s times -3 is -1.8 s,
// stored as (-2, 200000). Division truncates instead, so -3 s / 2 gives (-1, -500000). Dividing by
// zero, or getting 4000000000 s, which int32 cannot hold, gives the unknown time.
TEST(TimeTest, Arithmetic) {
    const ValueCase cases[] = {
        {"(1,600000) + (0,400000)", Time(1, 600000) + Time(0, 400000), 2, 0},
        {"(1,500000) + (2,600000)", Time(1, 500000) + Time(2, 600000), 4, 100000},
        {"(1,0) - (0,1)", Time(1, 0) - Time(0, 1), 0, 999999},
        {"(0,0) - (0,1000)", Time(0, 0) - Time(0, 1000), -1, 999000},
        {"(5,200000) - (2,100000)", Time(5, 200000) - Time(2, 100000), 3, 100000},
        {"(0,500000) * -2", Time(0, 500000) * -2, -1, 0},
        {"(1,500000) * 3", Time(1, 500000) * 3, 4, 500000},
        {"(0,600000) * -3", Time(0, 600000) * -3, -2, 200000},
        {"(0,1) * -1", Time(0, 1) * -1, -1, 999999},
        {"(2,0) * 0", Time(2, 0) * 0, 0, 0},
        {"(0,999999) * 10000", Time(0, 999999) * 10000, 9999, 990000},
        {"(3,0) / 2", Time(3, 0) / 2, 1, 500000},
        {"(-3,0) / 2", Time(-3, 0) / 2, -1, -500000},
        {"(1,0) / 0", Time(1, 0) / 0, -1, -1},
        {"(1,0) / 0.25", Time(1, 0) / 0.25, 4, 0},
        {"(2000000000,0) / 0.5", Time(2000000000, 0) / 0.5, -1, -1},
    };
    expectValues(std::begin(cases), std::end(cases));
}

// The unknown time takes part in the order like any other pair and sorts before zero, so callers
// who care must ask known() first. Having -1 in the seconds alone does not make a time unknown.
TEST(TimeTest, ComparisonsOrderBySecondsThenMicroseconds) {
    EXPECT_TRUE(Time() < Time(0, 0));
    EXPECT_TRUE(Time(1, 5) < Time(1, 6));
    EXPECT_TRUE(Time(1, 999999) < Time(2, 0));
    EXPECT_TRUE(Time(2, 0) > Time(1, 999999));
    EXPECT_TRUE(Time(1, 5) <= Time(1, 5));
    EXPECT_TRUE(Time(1, 5) >= Time(1, 5));
    EXPECT_FALSE(Time(1, 5) < Time(1, 5));
    EXPECT_TRUE(Time(1, 5) == Time(1, 5));
    EXPECT_TRUE(Time(1, 5) != Time(1, 6));
    EXPECT_FALSE(Time().known());
    EXPECT_TRUE(Time(0, 0).known());
    EXPECT_TRUE(Time(-1, 0).known());
}

// The sign of the seconds decides, and the microseconds matter only when the seconds are 0: (0,
// -1) is negative, (1, -1) is not.
TEST(TimeTest, NegativeMeansBeforeZero) {
    const struct {
        Time t;
        bool negative;
    } cases[] = {
        {Time(), true},       {Time(-1, 999999), true},
        {Time(0, -1), true},  {Time::Msec(-1500), true},
        {Time(0, 0), false},  {Time(0, 1), false},
        {Time(1, -1), false}, {Time(INT32_MAX, 0), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.negative, c.t.negative()) << c.t.tv_sec << "," << c.t.tv_usec;
}

TEST(TimeTest, MillisecondsAndSeconds) {
    EXPECT_EQ(1500, Time(1, 500000).msec());
    // Both fields are negative here, and simply adding -1000 and -500 gives the right result.
    EXPECT_EQ(-1500, Time::Msec(-1500).msec());
    EXPECT_EQ(1, Time(0, 1999).msec());
    // beyond int32 milliseconds
    EXPECT_EQ(INT64_C(100000000000), Time(100000000, 0).msec());
    EXPECT_DOUBLE_EQ(1.5, Time(1, 500000).secd());
    EXPECT_DOUBLE_EQ(-1.5, Time::Msec(-1500).secd());
}

// Follows the struct tm conventions: years count from 1900 and months from 0, so (101, 0, 1) is 1
// January 2001.
struct tm brokenDown(int year, int mon, int mday, int hour = 0, int min = 0, int sec = 0) {
    struct tm t = {};
    t.tm_year = year;
    t.tm_mon = mon;
    t.tm_mday = mday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return t;
}

struct UtcCase {
    const char *name;
    struct tm t;
    int32_t secs;
};

// The last representable second is 03:14:07 on 19 January 2038. One second later the result is -1
// instead of a wrapped value.
TEST(TimeTest, UtcSecondsStaysInInt32) {
    const UtcCase cases[] = {
        {"epoch", brokenDown(70, 0, 1), 0},
        {"2001-01-01", brokenDown(101, 0, 1), 978307200},
        {"last int32 second", brokenDown(138, 0, 19, 3, 14, 7), INT32_MAX},
        {"first second beyond", brokenDown(138, 0, 19, 3, 14, 8), -1},
        {"year 2100", brokenDown(200, 0, 1), -1},
    };
    for (const UtcCase &c : cases)
        EXPECT_EQ(c.secs, utcSeconds(c.t)) << c.name;
}

// Years 1 and 101 both mean 2001, while 70 and 99 stay 1970 and 1999. A month outside 0..11 gives
// the unknown time and is not rolled over into the neighbouring year.
TEST(TimeTest, TmReadsTwoDigitYearsAsThisCentury) {
    const ValueCase cases[] = {
        {"2001 as 101", Time::Tm(brokenDown(101, 0, 1)), 978307200, 0},
        {"2001 as 1", Time::Tm(brokenDown(1, 0, 1)), 978307200, 0},
        {"1970", Time::Tm(brokenDown(70, 0, 1)), 0, 0},
        {"1999", Time::Tm(brokenDown(99, 11, 31, 23, 59, 59)), 946684799, 0},
        {"month 12", Time::Tm(brokenDown(101, 12, 1)), -1, -1},
        {"month -1", Time::Tm(brokenDown(101, -1, 1)), -1, -1},
        {"2040", Time::Tm(brokenDown(140, 0, 1)), -1, -1},
    };
    expectValues(std::begin(cases), std::end(cases));
}

TEST(TimeTest, TmLeavesItsArgumentAlone) {
    // Year 1 is one that Tm() reads as 101, so an adjustment made in place would show up here.
    const struct tm t = brokenDown(1, 0, 1);
    Time::Tm(t);
    EXPECT_EQ(1, t.tm_year);
}

TEST(TimeTest, GmtimeInvertsUtcSeconds) {
    // 3661 seconds are one hour, one minute and one second, which gives each time field a nonzero
    // value to check.
    const struct tm t = Time(978307200 + 3661, 0).gmtime();
    EXPECT_EQ(101, t.tm_year);
    EXPECT_EQ(0, t.tm_mon);
    EXPECT_EQ(1, t.tm_mday);
    EXPECT_EQ(1, t.tm_hour);
    EXPECT_EQ(1, t.tm_min);
    EXPECT_EQ(1, t.tm_sec);
}

TEST(TimeTest, NowIsANormalTimeOfDay) {
    const Time now = Time::Now();
    // The bound is the start of 2001, so the test needs a machine whose clock is set.
    EXPECT_GT(now.tv_sec, 978307200);
    EXPECT_GE(now.tv_usec, 0);
    EXPECT_LE(now.tv_usec, 999999);
}

} // namespace
