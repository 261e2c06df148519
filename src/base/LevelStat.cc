#include "base/LevelStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/Clock.h"
#include "xstd/saturated.h"

#include <ostream>

void LevelStat::reset() {
    theStarted = theFinished = 0;
    theLevel = 0;
    theStart = theLastChange = Time();
    theLevelTime = Time(0, 0);
    theMergedLevelTime = theMergedDuration = -1;
}

void LevelStat::restart() {
    theStarted = theFinished = 0;
    // Setting the start here makes the next change count the kept level from this moment on.
    theStart = theLastChange = TheClock.time();
    theLevelTime = Time(0, 0);
    theMergedLevelTime = theMergedDuration = -1;
}

// Must run before theLevel changes, because the elapsed time belongs to the old level: 3 seconds
// at level 2 add 6. The first change only sets the start, as no earlier time is known.
void LevelStat::update() {
    const Time now = TheClock.time();
    if (!theStart.known())
        theStart = now;
    else
        theLevelTime += (now - theLastChange) * theLevel;
    theLastChange = now;
    theMergedLevelTime = theMergedDuration = -1;
}

void LevelStat::incr() {
    update();
    theStarted = SaturatedSum(theStarted, 1);
    ++theLevel;
}

void LevelStat::decr() {
    update();
    theFinished = SaturatedSum(theFinished, 1);
    --theLevel;
}

LevelStat &LevelStat::merge(const LevelStat &s) {
    // Inactive sides are left to combine, which copies the other record, level included, or
    // ignores it.
    if (active() && s.active())
        theLevel = SaturatedSum(theLevel, s.theLevel);
    combine(s);
    return *this;
}

LevelStat &LevelStat::join(const LevelStat &s) {
    if (s.active())
        theLevel = s.theLevel;
    combine(s);
    return *this;
}

double LevelStat::levelTimeSecd() const {
    return theMergedLevelTime > 0 ? theMergedLevelTime : theLevelTime.secd();
}

void LevelStat::combine(const LevelStat &s) {
    if (!active()) {
        *this = s;
        return;
    }
    if (!s.active())
        return;
    theStarted = SaturatedSum(theStarted, s.theStarted);
    theFinished = SaturatedSum(theFinished, s.theFinished);
    if (s.theStart < theStart)
        theStart = s.theStart;
    if (s.theLastChange > theLastChange)
        theLastChange = s.theLastChange;
    // Has to precede the addition to theLevelTime, which levelTimeSecd may read: 6 and 4 give 10
    // here, but would give 14 afterwards.
    theMergedLevelTime = levelTimeSecd() + s.levelTimeSecd();
    theLevelTime += s.theLevelTime;
    theMergedDuration = (theLastChange - theStart).secd();
}

// Two records of the same 10 seconds with level times 20 and 30 merge to a mean of 50 / 10 = 5.
double LevelStat::meanLevel() const {
    if (theMergedDuration > 0)
        return theMergedLevelTime / theMergedDuration;
    if (theLastChange > theStart)
        return theLevelTime.secd() / (theLastChange - theStart).secd();
    return -1;
}

double LevelStat::duration() const {
    return theMergedDuration > 0 ? theMergedDuration : (theLastChange - theStart).secd();
}

bool LevelStat::sane() const {
    return theStarted >= 0 && theFinished >= 0 && theLevelTime >= Time(0, 0);
}

void LevelStat::store(OLog &log) const {
    log.putInt(theStarted);
    log.putInt(theFinished);
    log.putInt(theLevel);
    log.putTime(theStart);
    log.putTime(theLastChange);
    log.putTime(theLevelTime);
}

void LevelStat::load(ILog &log) {
    theStarted = log.getInt();
    theFinished = log.getInt();
    theLevel = log.getInt();
    theStart = log.getTime();
    theLastChange = log.getTime();
    theLevelTime = log.getTime();
    // merged values left from before would override the loaded times
    theMergedLevelTime = theMergedDuration = -1;
    // The reset record has no start time, so merging it into another changes nothing.
    if (!sane()) {
        log.breakEntry();
        reset();
    }
}

std::ostream &LevelStat::report(std::ostream &os, const String &prefix) const {
    reportLine(os, prefix, "started:   ", theStarted);
    reportLine(os, prefix, "finished:  ", theFinished);
    return reportLine(os, prefix, "level.mean:", meanLevel());
}
