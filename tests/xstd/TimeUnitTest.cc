/*
 * Checks the lookup of time units by name and the parsing of texts such as "1.5min" into a Time.
 * The parser joins a number to a unit spelled exactly as the lookup knows it, and refuses results
 * that int32 seconds cannot hold.
 */
#include "xstd/TimeUnit.h"

#include "xstd/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeUnitTest, FindKnowsEachSpellingExactly) {
    const struct {
        const char *name;
        // Milliseconds have 0 here, as they are less than a whole second.
        int32_t secs; // -1: no unit
    } cases[] = {
        {"msec", 0},    {"ms", 0},    {"sec", 1},     {"s", 1},           {"min", 60},
        {"hour", 3600}, {"hr", 3600}, {"day", 86400}, {"year", 31536000}, {"Sec", -1},
        {"mins", -1},   {"h", -1},    {"", -1},
    };
    for (const auto &c : cases) {
        const TimeUnit *const u = TimeUnit::Find(c.name);
        if (c.secs < 0) {
            EXPECT_EQ(nullptr, u) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, u) << c.name;
        EXPECT_EQ(c.secs, u->secs) << c.name;
    }
}

// A unit without a number counts once, and a number without a unit is refused, except "0". A
// leading zero means octal: "010sec" is 8 seconds and "08sec" fails. 68 years are 2144448000
// seconds and fit; 69 do not.
TEST(TimeUnitTest, ParseTimeValueTakesANumberAndAUnit) {
    const struct {
        const char *text;
        bool ok;
        Time t;
    } cases[] = {
        {"0", true, Time(0, 0)},
        {"sec", true, Time(1, 0)},
        {"1.5min", true, Time(90, 0)},
        {"2hr", true, Time(7200, 0)},
        {"250ms", true, Time(0, 250000)},
        {"1.5ms", true, Time(0, 1500)},
        {"-1500msec", true, Time::Msec(-1500)},
        {"1e3ms", true, Time(1, 0)},
        {"010sec", true, Time(8, 0)},
        // the double path truncates
        {"2.3sec", true, Time(2, 299999)},
        {"68year", true, Time(2144448000, 0)},
        {"5", false, Time()},
        {"0.0", false, Time()},
        {"08sec", false, Time()},
        {"1E3sec", false, Time()},
        {"5 sec", false, Time()},
        {"69year", false, Time()},
        {"1e10sec", false, Time()},
        {"", false, Time()},
    };
    for (const auto &c : cases) {
        Time t;
        EXPECT_EQ(c.ok, ParseTimeValue(c.text, t)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.t, t) << c.text << ": " << t.tv_sec << "," << t.tv_usec;
        }
    }
    Time t;
    EXPECT_FALSE(ParseTimeValue(nullptr, t));
}

} // namespace
