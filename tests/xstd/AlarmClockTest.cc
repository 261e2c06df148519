/*
 * Moves time by hand and checks which alarm users are woken, in what order and how often. A
 * Sleeper queues alarms, advance() pushes TheClock forward, and Clock::Update(true) rings what is
 * due; each ring reaches wakeUp(), which adds an entry to the fixture's log. TheClock and
 * TheAlarmClock are shared by all these tests, so none may leave a live alarm behind, and expected
 * times are counted from the start taken in SetUp. The death tests at the end pin the assertions
 * that guard these rules.
 */
#include "xstd/AlarmClock.h"
#include "xstd/AlarmUser.h"
#include "xstd/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The due time is the alarm's own time, not the moment of ringing, so it stays exact even when one
// large step rings many alarms late.
struct Ring {
    int who;
    Time due;
};

// Notes every wake-up in a shared log, then runs an optional action.
class Sleeper : public AlarmUser {
public:
    Sleeper(int anId, std::vector<Ring> *aLog) : theId(anId), theLog(aLog) {}

    void wakeUp(const Alarm &alarm) override {
        AlarmUser::wakeUp(alarm);
        theLog->push_back({theId, alarm.time()});
        // Has to stay the last step: the action may destroy this Sleeper, as in
        // WakeUpMayDestroyItsUser, so no member may be used after it. The log entry is made before
        // it for the same reason.
        if (onWake)
            onWake(alarm);
    }

    std::function<void(const Alarm &)> onWake;

private:
    int theId;
    // Not owned; the log must outlive the Sleeper.
    std::vector<Ring> *theLog;
};

// Time moves only when a test moves it: TheClock is pushed forward and the
// clocks are rung as the event loop would after a wait.
class AlarmClockTest : public ::testing::Test {
protected:
    // The update brings the alarm clock level with TheClock before start is taken, so delays and
    // timeLeft() count from the same moment.
    void SetUp() override {
        Clock::Update(true);
        ASSERT_FALSE(TheAlarmClock.hasAlarms()) << "a previous test left alarms queued";
        ASSERT_EQ(TheAlarmClock.time(), TheClock.time());
        start = TheClock.time();
    }

    // Sleepers local to a test body are already destroyed here. hasAlarms() drops cancelled
    // placeholders from the top, so only a live alarm fails this check.
    void TearDown() override { EXPECT_FALSE(TheAlarmClock.hasAlarms()); }

    // Setting TheClock alone rings nothing; the Update(true) that follows hands the new time to
    // the alarm clock and rings.
    static void advance(const Time &by) {
        TheClock.update(TheClock.time() + by);
        Clock::Update(true);
    }

    std::vector<int> whoRang() const {
        std::vector<int> ids;
        for (const Ring &r : log)
            ids.push_back(r.who);
        return ids;
    }

    Time start;
    std::vector<Ring> log;
};

TEST_F(AlarmClockTest, RingsInDueOrder) {
    // out of order, enough of them to grow the heap past 16 and 32 entries
    std::vector<int> delaysMs;
    // 37 and 40 share no factor, so i * 37 % 40 visits 0 to 39 once each in mixed order: i = 1
    // gives 37 * 25 + 10 = 935. The delays are distinct and run from 10 to 985 ms, which makes the
    // expected order unique.
    for (int i = 0; i < 40; ++i)
        delaysMs.push_back((i * 37) % 40 * 25 + 10);
    std::vector<std::unique_ptr<Sleeper>> sleepers;
    for (const int ms : delaysMs) {
        // The delay doubles as the id, so the log can be compared with the sorted delays and each
        // due time worked out from who rang.
        sleepers.push_back(std::make_unique<Sleeper>(ms, &log));
        sleepers.back()->sleepFor(Time::Msec(ms));
    }
    EXPECT_EQ(TheAlarmClock.count(), 40);

    advance(Time::Msec(2000));

    std::vector<int> expected = delaysMs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(whoRang(), expected);
    for (const Ring &r : log)
        EXPECT_EQ(r.due, start + Time::Msec(r.who));
    for (const auto &s : sleepers)
        EXPECT_EQ(s->pendAlarmCount(), 0);
}

TEST_F(AlarmClockTest, RingsOnlyWhatIsDue) {
    Sleeper early(1, &log), exact(2, &log), late(3, &log);
    late.sleepFor(Time::Msec(301));
    early.sleepFor(Time::Msec(100));
    exact.sleepFor(Time::Msec(300));

    advance(Time::Msec(300));
    EXPECT_EQ(whoRang(), (std::vector<int>{1, 2})) << "an alarm due exactly now rings";
    EXPECT_EQ(late.pendAlarmCount(), 1);
    // hasAlarms() comes before timeLeft() because it clears cancelled entries off the top;
    // timeLeft() aborts on an empty queue or a cancelled top.
    ASSERT_TRUE(TheAlarmClock.hasAlarms());
    EXPECT_EQ(TheAlarmClock.timeLeft(), Time(0, 1000));

    advance(Time::Msec(1));
    EXPECT_EQ(whoRang(), (std::vector<int>{1, 2, 3}));
}

// The ids are sorted before comparing because the order among equal times is left open.
TEST_F(AlarmClockTest, EqualTimesRingInOneUpdate) {
    Sleeper a(1, &log), b(2, &log);
    a.sleepFor(Time(1, 0));
    b.sleepTill(start + Time(1, 0));
    advance(Time(1, 0));
    std::vector<int> ids = whoRang();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

// Update(false) takes over the new time but leaves due alarms queued; the next Update(true) rings
// them.
TEST_F(AlarmClockTest, UpdateWithoutRingingWakesNobody) {
    Sleeper s(1, &log);
    s.sleepFor(Time(0, 0));
    TheClock.update(TheClock.time() + Time(10, 0));
    Clock::Update(false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.pendAlarmCount(), 1);
    Clock::Update(true);
    EXPECT_EQ(whoRang(), (std::vector<int>{1}));
}

TEST_F(AlarmClockTest, TimeLeftIsCountedFromTheAlarmClock) {
    Sleeper s(1, &log);
    s.sleepFor(Time(5, 0));
    ASSERT_TRUE(TheAlarmClock.hasAlarms());
    EXPECT_EQ(TheAlarmClock.timeLeft(), Time(5, 0));
    advance(Time(2, 250000));
    EXPECT_EQ(TheAlarmClock.timeLeft(), Time(2, 750000));
    s.cancelAlarms();
}

// The expected rings are the heap size at the start of ringing: the other alarms plus the rearming
// one.
struct RearmCase {
    const char *what;
    int otherAlarms; // not due, queued before the update
    int expectedRings;
};

// GoogleTest finds this overload by argument type and names a failing case by its text instead of
// its raw bytes.
void PrintTo(const RearmCase &c, std::ostream *os) {
    *os << c.what;
}

class ZeroDelayRearmTest : public AlarmClockTest,
                           public ::testing::WithParamInterface<RearmCase> {};

// A wake-up that sleeps again for zero rings again in the same update only while
// examinations of the heap size at the start of ringing remain.
TEST_P(ZeroDelayRearmTest, RingsWithinTheInitialExaminations) {
    const RearmCase &c = GetParam();
    Sleeper rearming(1, &log), other(2, &log);
    // Caps the rearming at 99 times, so if ringing had no limit the test would fail instead of
    // looping forever.
    int budget = 100;
    rearming.onWake = [&](const Alarm &) {
        if (--budget > 0)
            rearming.sleepFor(Time(0, 0));
    };
    rearming.sleepFor(Time(0, 0));
    for (int i = 0; i < c.otherAlarms; ++i)
        other.sleepFor(Time(100, 0));

    // With two other alarms the heap holds three entries, giving three examinations. Each finds
    // the zero-delay alarm on top again, ahead of those due in 100 seconds, so it rings three
    // times and its last rearming stays pending.
    advance(Time(0, 1));
    EXPECT_EQ(static_cast<int>(log.size()), c.expectedRings) << c.what;
    EXPECT_EQ(rearming.pendAlarmCount(), 1) << c.what;

    advance(Time(0, 1));
    EXPECT_GT(static_cast<int>(log.size()), c.expectedRings) << "rings again in the next update";
    rearming.cancelAlarms();
    other.cancelAlarms();
}

const RearmCase TheRearmCases[] = {
    {"alone in the heap", 0, 1},
    {"with two alarms not due", 2, 3},
    {"with four alarms not due", 4, 5},
};

INSTANTIATE_TEST_SUITE_P(Heaps, ZeroDelayRearmTest, ::testing::ValuesIn(TheRearmCases));

TEST_F(AlarmClockTest, CancelledAlarmsStayAsPlaceholdersUntilTheTop) {
    Sleeper s(1, &log);
    s.sleepFor(Time(1, 0));
    s.sleepFor(Time(2, 0));
    s.cancelAlarms();
    EXPECT_EQ(s.pendAlarmCount(), 0);
    // Must be read before hasAlarms(), which removes both placeholders.
    EXPECT_EQ(TheAlarmClock.count(), 2) << "cancelling leaves placeholders";
    EXPECT_FALSE(TheAlarmClock.hasAlarms());
    EXPECT_EQ(TheAlarmClock.count(), 0) << "hasAlarms drops placeholders from the top";
    advance(Time(3, 0));
    EXPECT_TRUE(log.empty());
}

// Cancelled and live alarms alternate, so one placeholder is dropped from the top by hasAlarms()
// and the one at 3 seconds is passed over while ringing.
TEST_F(AlarmClockTest, CancellingOneUserLeavesOthers) {
    Sleeper a(1, &log), b(2, &log);
    a.sleepFor(Time(1, 0));
    b.sleepFor(Time(2, 0));
    a.sleepFor(Time(3, 0));
    b.sleepFor(Time(4, 0));
    a.cancelAlarms();
    ASSERT_TRUE(TheAlarmClock.hasAlarms());
    EXPECT_EQ(TheAlarmClock.timeLeft(), Time(2, 0)) << "the cancelled top was dropped";
    advance(Time(5, 0));
    EXPECT_EQ(whoRang(), (std::vector<int>{2, 2}));
}

// The inner Sleeper's alarms lie on both sides of the surviving one, and its destructor must
// withdraw both.
TEST_F(AlarmClockTest, DestroyedUserIsNeverWoken) {
    Sleeper stays(2, &log);
    {
        Sleeper goes(1, &log);
        goes.sleepFor(Time(1, 0));
        goes.sleepFor(Time(3, 0));
        stays.sleepFor(Time(2, 0));
    }
    advance(Time(4, 0));
    EXPECT_EQ(whoRang(), (std::vector<int>{2}));
}

// The first ring cancels the alarm at 2 seconds, which is due in the same update, so a single ring
// is expected.
TEST_F(AlarmClockTest, WakeUpMayCancelBeforeCallingTheBase) {
    // an override that cancels its remaining alarms before the base body runs
    class Canceller : public AlarmUser {
    public:
        void wakeUp(const Alarm &alarm) override {
            ++rings;
            cancelAlarms();
            AlarmUser::wakeUp(alarm);
        }
        int rings = 0;
    } user;
    user.sleepFor(Time(1, 0));
    user.sleepFor(Time(2, 0));
    advance(Time(3, 0));
    EXPECT_EQ(user.rings, 1);
    EXPECT_EQ(user.pendAlarmCount(), 0);
}

// The second alarm, at 1.5 seconds, is also due in this update. It must be gone with its user, and
// the user may not be touched once wakeUp() returns.
TEST_F(AlarmClockTest, WakeUpMayDestroyItsUser) {
    auto owned = std::make_unique<Sleeper>(1, &log);
    owned->sleepFor(Time(1, 0));
    owned->sleepFor(Time(1, 500000));
    owned->onWake = [&](const Alarm &) { owned.reset(); };
    advance(Time(2, 0));
    EXPECT_EQ(whoRang(), (std::vector<int>{1}));
    EXPECT_FALSE(owned);
}

TEST_F(AlarmClockTest, WakeUpMayCancelAnotherUser) {
    Sleeper victim(2, &log), killer(1, &log);
    killer.onWake = [&](const Alarm &) { victim.cancelAlarms(); };
    killer.sleepFor(Time(1, 0));
    // One microsecond after the killer's alarm, so both are due in one update and the cancelling
    // has to take effect in the middle of ringing.
    victim.sleepFor(Time(1, 0) + Time(0, 1));
    victim.sleepFor(Time(5, 0));
    advance(Time(6, 0));
    EXPECT_EQ(whoRang(), (std::vector<int>{1}));
}

TEST_F(AlarmClockTest, AlarmWithoutSleeperIsIgnored) {
    TheAlarmClock.add(Alarm());
    EXPECT_EQ(TheAlarmClock.count(), 0);
}

using AlarmClockDeathTest = AlarmClockTest;

// Each statement runs in a child process, so the alarms it queues never reach this one. timeLeft()
// fails in two ways: on an empty queue, and on a cancelled alarm still at the top because
// hasAlarms() was not called.
TEST_F(AlarmClockDeathTest, BrokenRules) {
    EXPECT_DEATH(Alarm(start, nullptr), "Alarm.cc:[0-9]+: assertion failed: 'aSleeper'");
    EXPECT_DEATH(Alarm().ring(), "Alarm.cc:[0-9]+: assertion failed: 'theSleeper'");
    EXPECT_DEATH(Alarm().cancel(), "Alarm.cc:[0-9]+: assertion failed: 'theSleeper'");
    EXPECT_DEATH(TheAlarmClock.timeLeft(),
                 "AlarmClock.cc:[0-9]+: assertion failed: '!theQueue.empty\\(\\)'");
    EXPECT_DEATH(
        {
            Sleeper s(1, &log);
            s.sleepFor(Time(1, 0));
            s.cancelAlarms();
            TheAlarmClock.timeLeft();
        },
        "AlarmClock.cc:[0-9]+: assertion failed: 'false'");
}

// Ring times may not go backwards. After the ring due at start + 2s, an alarm for start + 1s can
// be queued, but the next update aborts on reaching it.
TEST_F(AlarmClockDeathTest, AlarmEarlierThanOneRungAborts) {
    EXPECT_DEATH(
        {
            Sleeper s(1, &log);
            s.sleepFor(Time(2, 0));
            advance(Time(2, 0));
            s.sleepTill(start + Time(1, 0));
            advance(Time(0, 1));
        },
        "AlarmClock.cc:[0-9]+: assertion failed: 'lastRing <= alarm.time\\(\\)'");
}

} // namespace
