/*
 * Checks that storing an OLogTimeStamp writes the current clock time rather than the time field,
 * that loading brings back the stored values, and how a stamp is printed. Clock::Update() comes
 * first in each case, because the results are compared with TheClock or with TheStartTime.
 */
#include "base/OLogTimeStamp.h"

#include "base/ILog.h"
#include "support/base/LogTestUtil.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(OLogTimeStampTest, StoresTheClockTimeAndLoadsWhatWasStored) {
    Clock::Update(false);
    OLogTimeStamp stamp;
    stamp.theTime = Time(1, 2); // not what gets stored
    stamp.theXactCount = 5;
    stamp.theErrCount = 2;

    LogSink sink;
    TestProgLog out;
    out.stream("t.log", sink.stream());
    out.begEntry(7);
    stamp.store(out);
    out.endEntry();
    out.flush(out.size());
    const Time now = TheClock.time();
    EXPECT_EQ(sink.bytes().substr(24),
              be(24) + be(7) + be(now.tv_sec) + be(now.tv_usec) + be(5) + be(2));

    // The log was flushed but not closed, so the two zero words that end the entries are added by
    // hand for the reader.
    std::istringstream in(sink.bytes() + be(0) + be(0));
    ILog log;
    log.stream("t.log", &in);
    log.begEntry();
    OLogTimeStamp loaded;
    loaded.load(log);
    EXPECT_EQ(loaded.theTime, now);
    EXPECT_EQ(loaded.theXactCount, 5);
    EXPECT_EQ(loaded.theErrCount, 2);
}

TEST(OLogTimeStampTest, UnsetTimeMeansNow) {
    Clock::Update(false);
    OLogTimeStamp stamp;
    EXPECT_EQ(stamp.time(), TheClock.time());
    stamp.theTime = Time(3, 4);
    EXPECT_EQ(stamp.time(), Time(3, 4));
}

TEST(OLogTimeStampTest, PrintsCountsAroundTheElapsedTime) {
    Clock::Update(false);
    OLogTimeStamp stamp;
    stamp.theTime = TheStartTime + Time(90, 0);
    stamp.theXactCount = 12;
    stamp.theErrCount = 3;
    std::ostringstream os;
    // The stream keeps its default precision, so the two decimals come from the operator itself:
    // 90 s / 60 = 1.50.
    os << std::fixed << stamp;
    EXPECT_EQ(os.str(), "12:1.50min:3");
}
