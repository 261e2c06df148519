#include "runtime/httpDate.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace {

// "Sun, 06 Nov 1994 08:49:37 GMT"
constexpr int32_t TheExampleSecs = 784111777;

std::string printed(const Time &t) {
    std::ostringstream os;
    HttpDatePrint(os, t);
    return os.str();
}

Time parsed(const std::string &text) {
    // a buffer of exactly the text, so that a read past it shows under the sanitizers
    const std::unique_ptr<char[]> buf(new char[text.size() + 1]);
    text.copy(buf.get(), text.size());
    return HttpDateParse(buf.get(), static_cast<int>(text.size()));
}

struct DateCase {
    const char *text;
    int32_t secs; // -1: unset
};

TEST(HttpDateTest, TheThreeLayoutsAreRead) {
    const DateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", TheExampleSecs},
        {"Sunday, 06-Nov-94 08:49:37 GMT", TheExampleSecs},
        {"Sun Nov  6 08:49:37 1994", TheExampleSecs},
        {"Sun Nov 06 08:49:37 1994", TheExampleSecs},
        // as a field value: with its line end
        {"Sun, 06 Nov 1994 08:49:37 GMT\r\n", TheExampleSecs},
        {"Sun Nov  6 08:49:37 1994\r\n", TheExampleSecs},
        // the second and third letters of a month must be lower case
        {"Sun, 06 NOV 1994 08:49:37 GMT", -1},
        {"Sun, 06 NOv 1994 08:49:37 GMT", -1},
        {"Sun, 06 nov 1994 08:49:37 GMT", TheExampleSecs},
        {"Sun, 06 Xyz 1994 08:49:37 GMT", -1},
        // two-digit years below 70 and four-digit ones below 1970 are of the next century
        {"Monday, 01-Jan-01 00:00:00 GMT", 978307200},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        // 2060 lies beyond the 32-bit seconds of a Time
        {"Fri, 01 Jan 1960 00:00:00 GMT", -1},
        // 22 characters or fewer
        {"Sun, 06 Nov 1994 08:49", -1},
        {"Sun Nov  6 08:49:37 19", -1},
        {"", -1},
        // each layout's fields lie within the text
        {"Sun, 06 Nov 1994 08:49:3", -1},
        {"Sun Nov  6 08:49:37 199", -1},
        {"Sunday, 06-Nov-94 08:49:3", -1},
        {"Sunday,                       ", -1},
        // bytes that sum beyond any month
        {"Sun, 06 \xff\xff\xff 1994 08:49:37 GMT", -1},
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(c.secs == -1 ? Time() : Time(c.secs, 0), parsed(c.text)) << c.text;
    EXPECT_EQ(Time(), HttpDateParse(nullptr, 0));
}

TEST(HttpDateTest, EveryMonthReadsBack) {
    for (int32_t secs = 0; secs < 366 * 86400; secs += 86400 * 7 + 3601) {
        const std::string text = printed(Time(secs, 0));
        EXPECT_EQ(29u, text.size()) << text;
        EXPECT_EQ(Time(secs, 0), parsed(text)) << text;
    }
}

TEST(HttpDateTest, PrintsTheRfc1123Layout) {
    EXPECT_EQ("Sun, 06 Nov 1994 08:49:37 GMT", printed(Time(TheExampleSecs, 123)));
    EXPECT_EQ("Thu, 01 Jan 1970 00:00:00 GMT", printed(Time(0, 0)));

    std::ostringstream os;
    os << std::setfill('*');
    HttpDatePrint(os, Time(TheExampleSecs, 0));
    EXPECT_EQ('*', os.fill());
}

TEST(HttpDateTest, NowIsTheClocksTime) {
    Clock::Update(false);
    std::ostringstream now;
    HttpDatePrintNow(now);
    EXPECT_EQ(printed(Time(TheClock.time().tv_sec, 0)), now.str());
}

} // namespace
