/*
 * Checks that a clock only moves forward, that Clock::Update sets the start time and reaches the
 * registered clocks, and that misuse of the registry aborts. The tests share process-wide state
 * (TheClock, TheClocks, TheStartTime), so they reset it or compare with values read beforehand
 * instead of assuming a fresh start. Deaths and exits run in a child process, which leaves the
 * registry of the test process as it was.
 */
#include "xstd/Clock.h"
#include "xstd/AlarmUser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A clock that notes each update it is given.
class LoggingClock : public Clock {
public:
    LoggingClock(std::string aName, std::vector<std::string> *aLog)
        : theName(std::move(aName)), theLog(aLog) {}

    void update(Time t) override {
        // Logged before the base class decides, so a time that the clock refuses is noted as well.
        theLog->push_back(theName);
        Clock::update(t);
    }

private:
    std::string theName;
    std::vector<std::string> *theLog;
};

struct ClockStep {
    const char *what;
    Time offered;
    Time expected;
};

TEST(ClockTest, NeverGoesBackward) {
    // One clock goes through all the steps, so an expected value depends on the steps before it:
    // 999 s 900000 us is refused because 1000 s 500 us is held by then, although its microseconds
    // are larger.
    const ClockStep steps[] = {
        {"first time is taken", Time(1000, 500), Time(1000, 500)},
        {"earlier second", Time(999, 900000), Time(1000, 500)},
        {"same second, earlier microsecond", Time(1000, 499), Time(1000, 500)},
        {"the same time", Time(1000, 500), Time(1000, 500)},
        {"later, negative microseconds", Time(1001, -1), Time(1000, 500)},
        {"later microsecond", Time(1000, 501), Time(1000, 501)},
        {"later second", Time(1002, 0), Time(1002, 0)},
        {"unset time", Time(), Time(1002, 0)},
    };
    Clock clock;
    EXPECT_EQ(clock.time(), Time()) << "a new clock is unset";
    for (const ClockStep &step : steps) {
        clock.update(step.offered);
        EXPECT_EQ(clock.time(), step.expected) << step.what;
    }
}

TEST(ClockTest, FirstUpdateSetsStartTime) {
    // An earlier test may have set the start time already; unsetting it makes the next Update take
    // it again.
    TheStartTime = Time();
    Clock::Update(false);
    EXPECT_EQ(TheStartTime, TheClock.time());
    EXPECT_GT(TheStartTime.tv_sec, 0);

    const Time start = TheStartTime;
    TheClock.update(TheClock.time() + Time(5, 0));
    Clock::Update(false);
    Clock::Update(true);
    EXPECT_EQ(TheStartTime, start);
}

TEST(ClockTest, UpdateIgnoresHostClockSteppingBack) {
    Clock::Update(false);
    // as if the host clock had been an hour ahead at the last reading
    const Time ahead = Time::Now() + Time(3600, 0);
    TheClock.update(ahead);
    Clock::Update(false);
    EXPECT_EQ(TheClock.time(), ahead);
}

TEST(ClockTest, RingingUpdatesOtherClocksLastRegisteredFirst) {
    std::vector<std::string> log;
    LoggingClock a("a", &log), b("b", &log), c("c", &log);

    Clock::Update(false);
    EXPECT_TRUE(log.empty()) << "without ringing only TheClock moves";
    EXPECT_EQ(a.time(), Time());

    Clock::Update(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    for (const Clock *clock : {&a, &b, &c})
        EXPECT_EQ(clock->time(), TheClock.time());
    EXPECT_EQ(TheAlarmClock.time(), TheClock.time());
}

TEST(ClockTest, DestroyedClockIsNoLongerUpdated) {
    std::vector<std::string> log;
    // Counted relative to what is there, since static clocks such as TheClock are registered too.
    const int before = TheClocks->count();
    LoggingClock a("a", &log);
    {
        LoggingClock b("b", &log);
        LoggingClock c("c", &log);
        EXPECT_EQ(TheClocks->count(), before + 3);
    }
    EXPECT_EQ(TheClocks->count(), before + 1);
    Clock::Update(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(ClockDeathTest, RegistryMisuse) {
    EXPECT_DEATH(Clock::Register(nullptr), "Clock.cc:[0-9]+: assertion failed: 'clock'");
    // TheClock is registered, so the first call succeeds and the second finds nothing to remove.
    EXPECT_DEATH(
        {
            Clock::Unregister(&TheClock);
            Clock::Unregister(&TheClock);
        },
        "Clock.cc:[0-9]+: assertion failed: 'false'");
}

TEST(ClockDeathTest, ClockLeftRegisteredAtExitIsCaught) {
    // release() gives up the pointer without deleting the clock, which is therefore still
    // registered when exit destroys the static objects.
    EXPECT_DEATH(
        {
            std::make_unique<Clock>().release();
            std::exit(0);
        },
        "assertion failed: '!TheClocks->count\\(\\)'");
}

// A static sleeper, destroyed at exit after objects of the library's own files.
class ExitSleeper : public AlarmUser {
public:
    void wakeUp(const Alarm &alarm) override { AlarmUser::wakeUp(alarm); }
};

ExitSleeper TheExitSleeper;

TEST(ClockDeathTest, StaticSleeperCancelsAtExitWhileAlarmClockLives) {
    // Two alarms are pending at exit; code 7 shows that the process ended normally, as a failed
    // assertion would have aborted it.
    EXPECT_EXIT(
        {
            TheExitSleeper.sleepFor(Time(100, 0));
            TheExitSleeper.sleepFor(Time(200, 0));
            std::exit(7);
        },
        testing::ExitedWithCode(7), "");
}

} // namespace
